#pragma once
#include "platform/ui/Touch.h"
#include "platform/ui/Trackable.h"
#include "platform/ui/View.h"

#include <string>
#include <vector>

namespace ui {

class PickerView;

class PickerViewDataSource : public Trackable {
public:
    virtual int numberOfComponentsInPickerView(PickerView& picker) = 0;
    virtual int numberOfRowsInComponent(PickerView& picker, int component) = 0;
};

class PickerViewDelegate : public Trackable {
public:
    virtual std::string titleForRow(PickerView& picker, int row, int component) {
        (void)picker;
        (void)row;
        (void)component;
        return {};
    }
    // Only for a change the user made (never for selectRow()).
    virtual void didSelectRow(PickerView& picker, int row, int component) {
        (void)picker;
        (void)row;
        (void)component;
    }
    // <= 0: the components share the width equally.
    virtual float widthForComponent(PickerView& picker, int component) {
        (void)picker;
        (void)component;
        return 0;
    }
    // <= 0: the default row height.
    virtual float rowHeightForComponent(PickerView& picker, int component) {
        (void)picker;
        (void)component;
        return 0;
    }
};

// Columns ("components") of rows turned like wheels: the selected row of each
// column sits in the band across the middle. Dragging a column turns it and it
// settles on the row nearest the band; tapping a row above or below the band
// brings that row into it. A column with rows always has a selected row (row 0
// unless chosen otherwise); selectedRowInComponent answers -1 only for a
// column without rows.
class PickerView : public View {
public:
    explicit PickerView(const Rect& frame = Rect(0, 0, 320, 216));

    PickerViewDataSource* dataSource() const { return m_dataSource.get(); }
    void setDataSource(PickerViewDataSource* ds);
    PickerViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(PickerViewDelegate* d);

    bool showsSelectionIndicator() const { return m_indicator; }
    void setShowsSelectionIndicator(bool s);

    // Asks the data source again (also done before first use).
    void reloadAllComponents();
    void reloadComponent(int component);
    int numberOfComponents() const;
    int numberOfRowsInComponent(int component) const;
    // Out-of-range rows and components are ignored. The delegate is not told.
    void selectRow(int row, int component, bool animated);
    int selectedRowInComponent(int component) const;

    static constexpr float kDefaultRowHeight = 40;
    float rowHeightForComponent(int component) const;
    // Where a column lies (own coordinates).
    Rect rectForComponent(int component) const;
    // Where `row` of `component` is drawn now (window coordinates; it may lie
    // outside the picker).
    Rect rowFrameInWindow(int row, int component) const;

    void drawRect(const Rect& rect) override;
    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

private:
    struct Column {
        int rows = 0;
        int selected = -1;
        float position = 0; // the row in the band, fractional while turning
    };
    void ensureLoaded() const;
    void loadColumn(int c);
    int componentAt(Point p) const;
    void settle(int component, int row, bool byUser);

    WeakRef<PickerViewDataSource> m_dataSource;
    WeakRef<PickerViewDelegate> m_delegate;
    mutable std::vector<Column> m_columns;
    mutable bool m_loaded = false;
    bool m_indicator = false;
    // The turn in progress.
    const Touch* m_touch = nullptr;
    int m_dragComponent = -1;
    float m_startPosition = 0;
    Point m_start;
    bool m_moved = false;
};

} // namespace ui
