#pragma once
// A password or similar secret held in memory. Its bytes are wiped whenever
// it is replaced, cleared or destroyed; it is never copied, printed or
// stored by this class.
#include <string>
#include <string_view>

class QPVSecret {
public:
    QPVSecret() = default;
    ~QPVSecret() { Clear(); }
    QPVSecret(const QPVSecret&) = delete;
    QPVSecret& operator=(const QPVSecret&) = delete;

    // Replaces the held secret (the old bytes are wiped first).
    void Set(std::string_view value);
    void Clear();
    bool IsEmpty() const { return m_value.empty(); }
    // Valid until the next Set or Clear.
    std::string_view Get() const { return m_value; }

private:
    std::string m_value;
};

// Overwrites the bytes of a string that held a secret, then empties it.
void QPVWipeString(std::string& s);
