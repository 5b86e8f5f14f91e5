/*
 * Runs the indicator command-line tool inside the test process and compares its exit status,
 * output and error text with expected values. The tests go through RunTool, which swaps the
 * standard streams for string streams, so input can come from a literal, from a data file read
 * beforehand or from a path among the arguments. Successful runs expect status 0 and exact CSV
 * text, or parts of it; refused runs expect status 2, an error message and no output at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TechBars.h"
#include "indicators/IndicatorsTool.h"
#include "platform/testing/HeadlessApp.h"

namespace {

std::string DataPath(const std::string& name) {
    return qpvtest::HeadlessApp::projectSourceDir() + "/tests/chart/data/" + name;
}

// Binary mode keeps line ends as stored, so the comparison is byte for byte. A file that cannot be
// opened gives an empty string, which then fails against any real output.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct ToolRun {
    int status;
    std::string out, err;
};

ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = qpvtool::RunIndicatorsTool(args, in, out, err);
    return {status, out.str(), err.str()};
}

// The tool wants these exact columns: the same line without amount is refused below as a bad
// header.
const std::string kHeader = "date,open,high,low,close,amount,volume\n";

} // namespace

TEST(IndicatorsTool, SmallSeriesWorkedByHand) {
    // Names come in mixed case, and WR in the list is w%r in the parameters, so this run also
    // covers name matching. Each --params sets one indicator.
    const auto r =
        RunTool({"--only", "roc,kdj,WR,rsi,obv,kline", "--params", "MA=3", "--params", "RSI=2,3", "--params",
                 "w%r=3", "--params", "KDJ=3", "--params", "ROC=2", DataPath("small.csv")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, ReadFile(DataPath("small-expected.csv")));
}

TEST(IndicatorsTool, LongSeriesWithEveryIndicator) {
    const std::string input = ReadFile(DataPath("series300.csv"));
    const auto r = RunTool({"-"}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, ReadFile(DataPath("series300-expected.csv")));
    // One column per curve, in table order.
    const std::string header = r.out.substr(0, r.out.find('\n'));
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(header.rfind("date,MA.0,MA.1,MA.2,VOL.0,VOL.1,VOL.2,MACD.0,MACD.1,MACD.2,DMI.0", 0), 0u);
    EXPECT_NE(header.find(",W%R.2,KDJ.0,"), std::string::npos);
    EXPECT_EQ(header.substr(header.size() - 20), "BOLL.0,BOLL.1,BOLL.2");
    // The date stands first without a comma and each curve adds one, so the commas equal the
    // curves: the terms, one per indicator, add up to 56.
    EXPECT_EQ(std::count(header.begin(), header.end(), ','),
              3 + 3 + 3 + 4 + 2 + 2 + 2 + 1 + 1 + 1 + 2 + 1 + 2 + 3 + 3 + 1 + 1 + 7 + 4 + 5 + 2 + 3);
}

TEST(IndicatorsTool, ParametersReplaceTheFirstOnesAndDivisorReachesVolumes) {
    const std::string input = kHeader + "1,10,11,9,10,0,250\n2,12,13,11,12,0,250\n3,11,12,10,11,0,450\n";
    // Volumes 250, 250 and 450 become 2, 2 and 4 in whole numbers, so the two-row means are 2 and
    // 3. Periods 10 and 20 stay empty with only three rows.
    auto r = RunTool({"--only", "VOLUME", "--params", "vol=2", "--div", "100"}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    // Periods 2, 10, 20; each volume divided by 100 first.
    EXPECT_EQ(r.out, "date,VOL.0,VOL.1,VOL.2\n1,,,\n2,2,,\n3,3,,\n");
    // Two values are accepted for MACD, while four are refused in the next test.
    r = RunTool({"--only", "macd", "--params", "MACD=1,2"}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 30), "date,MACD.0,MACD.1,MACD.2\n1,,,");
}

TEST(IndicatorsTool, RefusesBadOptions) {
    // The input is valid, so a refusal can only come from the options.
    const std::string input = kHeader + "1,1,1,1,1,1,1\n";
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--only", "MACD,BIAS"},
                                               {"--params", "MACD=1,2,3,4"},
                                               {"--params", "OBV=1"},
                                               {"--params", "RSI=6,x"},
                                               {"--params", "RSI"},
                                               {"--div", "1.5"},
                                               {"--only"},
                                               {"--bogus"},
                                               {"a.csv", "b.csv"},
                                               {"/no/such/file.csv"}}) {
        const auto r = RunTool(args, input);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(r.err.empty());
    }
}

TEST(IndicatorsTool, RefusesBadFilesWithTheLine) {
    const struct {
        std::string input, error;
    } cases[] = {
        {"", "line 1: missing header"},
        {"date,open,high,low,close,volume\n", "line 1: bad header"},
        {kHeader + "1,1,1,1,1,1,1\n2,1,1,1,1,1\n", "line 3: 6 fields"},
        {kHeader + "1,1,1,1,1,1,1,1\n", "line 2: 8 fields"},
        {kHeader + "1,1,x,1,1,1,1\n", "line 2: high is not a number: x"},
        {kHeader + "1,1,1,1,1.5,1,1\n", "line 2: close is not a number"},
        {kHeader + "1,1,1,1,2147483648,1,1\n", "line 2: close out of range"},
        {kHeader + "1,1,1,1,1,1,-1\n", "line 2: volume out of range"},
        {kHeader + "1,1,1,1,1,1,4294967296\n", "line 2: volume out of range"},
        {kHeader + "1,1,1,1,1,1,99999999999999999999999\n", "line 2: volume out of range"},
        {kHeader + "5,1,1,1,1,1,1\n\n5,1,1,1,1,1,1\n", "line 4: date 5 does not follow 5"},
    };
    for (const auto& c : cases) {
        const auto r = RunTool({}, c.input);
        EXPECT_EQ(r.status, 2) << c.input;
        // Only the start of the message is compared, so the tool may add detail after it.
        EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // Extremes of every field are taken as they stand.
    const auto r =
        RunTool({"--only", "OBV"}, kHeader + "-2147483648,-2147483648,2147483647,-1,0,0,4294967295\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "date,OBV.0\n-2147483648,0\n");
}
