#pragma once
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace gfx {
class Context;
}

namespace ui {

// Numbered as the screens store them.
enum class TableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class TableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2 };
enum class TableViewCellAccessoryType { None = 0, DisclosureIndicator = 1, DetailDisclosureButton = 2, Checkmark = 3 };
enum class TableViewCellEditingStyle { None = 0, Delete = 1, Insert = 2 };

class TableView;

// One row of a table: a content view for the screen's own subviews (the text
// label and image view live in it), an accessory at the right end, and, while
// the table is editing, the delete or insert control at the left and the
// reorder grip at the right. Cells with a reuse identifier go back to the
// table's pool when they scroll away and come out of dequeueReusableCell.
class TableViewCell : public View {
public:
    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
    // A default-style cell (the frame's height is kept until the table sets it).
    TableViewCell(const Rect& frame, std::string reuseIdentifier);
    ~TableViewCell() override;

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    TableViewCellStyle style() const { return m_style; }
    // Called before the pool hands the cell out again.
    virtual void prepareForReuse();

    View& contentView() { return *m_contentView; }
    const std::shared_ptr<View>& contentViewPtr() const { return m_contentView; }
    Label& textLabel() { return *m_textLabel; }
    // Null for the default style.
    Label* detailTextLabel() { return m_detailLabel.get(); }
    ImageView& imageView() { return *m_imageView; }

    const std::shared_ptr<View>& backgroundView() const { return m_backgroundView; }
    void setBackgroundView(const std::shared_ptr<View>& v);
    const std::shared_ptr<View>& selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(const std::shared_ptr<View>& v);

    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle s);
    TableViewCellAccessoryType accessoryType() const { return m_accessory; }
    void setAccessoryType(TableViewCellAccessoryType a);
    // Shown instead of the accessory type when set.
    const std::shared_ptr<View>& accessoryView() const { return m_accessoryView; }
    void setAccessoryView(const std::shared_ptr<View>& v);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated);
    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated);
    // Set by the table for the row's editing style and whether it can move.
    TableViewCellEditingStyle editingStyle() const { return m_editingStyle; }
    bool showsReorderControl() const { return m_showsReorder; }
    void setShowsReorderControl(bool s);
    bool showingDeleteConfirmation() const { return m_confirming; }

    // Parts of the cell (own coordinates) the table's touch handling uses.
    Rect editingControlRect() const;
    Rect reorderControlRect() const;
    Rect deleteConfirmationRect() const;
    Rect accessoryRect() const;

    void layoutSubviews() override;
    void drawRect(const Rect& rect) override;
    View* hitTest(Point p, const Event* event) override;

private:
    friend class TableView;
    void setup();
    void setEditingStyleInternal(TableViewCellEditingStyle s);
    void setDeleteConfirmation(bool on);
    void setGroupPosition(bool grouped, bool first, bool last);
    void updateHighlightColors();
    bool showsSelection() const { return m_selected || m_highlighted; }
    void addSelectionPath(gfx::Context& g, const Rect& r) const;

    std::string m_reuseIdentifier;
    TableViewCellStyle m_style;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_detailLabel;
    std::shared_ptr<ImageView> m_imageView;
    std::shared_ptr<View> m_backgroundView;
    std::shared_ptr<View> m_selectedBackgroundView;
    std::shared_ptr<View> m_accessoryView;
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Blue;
    TableViewCellAccessoryType m_accessory = TableViewCellAccessoryType::None;
    TableViewCellEditingStyle m_editingStyle = TableViewCellEditingStyle::None;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_editing = false;
    bool m_showsReorder = false;
    bool m_confirming = false;
    bool m_grouped = false;
    bool m_firstInSection = true;
    bool m_lastInSection = true;
};

} // namespace ui
