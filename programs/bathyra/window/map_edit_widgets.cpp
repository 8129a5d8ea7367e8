/*
 * Turns mouse, keyboard and menu input on the map into RecordEditor calls and puts the editor's
 * resulting state back on the screen. Commands go through run, which executes them and then calls
 * sync; sync reads st_.edit and sets the label, edit box, menu items, status hint and cursor from
 * it, so a change made only to a widget lasts until the next sync. In the other direction the
 * editor reaches the map through the EditHost overrides. Several of these forward to callbacks
 * that the owner may set after construction, and they have a fallback for when none is set.
 */
#include "programs/bathyra/window/map_edit_widgets.h"

#include "mapwindow/view/map_window.h"
#include "programs/bathyra/engine/edit/polygons.h"

#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>

namespace marvik::bathyra {

namespace {

// Latin-1 turns each byte into one character, and CR LF pairs become a single line feed:
// "12\r\n34" goes from 6 characters to 5 on two lines.
QString label_qtext(const std::string& text)
{
    QString s = QString::fromLatin1(text.data(), static_cast<int>(text.size()));
    s.replace("\r\n", "\n");
    return s;
}

QString latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

}  // namespace

PointLabel::PointLabel(QWidget* parent) : QLabel(parent)
{
    setObjectName("labelSounding");
    // A QLabel leaves its background to the parent by default, so without this the palette's
    // Window colour would not show over the map.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 255, 255));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setMargin(2);
    setCursor(Qt::SizeAllCursor);
    hide();
    // A disabled widget gets no mouse events; sync enables the label once the edit state says so.
    setEnabled(false);
}

void PointLabel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    const bool alt = e->modifiers() & Qt::AltModifier;
    // Holding Alt makes the press a reveal request instead of the start of a drag.
    pressed_ = !alt;
    anchor_ = e->position().toPoint();
    if (onPress) onPress(alt);
}

void PointLabel::mouseMoveEvent(QMouseEvent* e)
{
    // The anchor stays fixed because the label moves under the mouse. With the anchor at (5,5), a
    // mouse at (8,5) gives a step of (3,0); once the label has moved by 3, the same mouse position
    // reads (5,5) again and the step is zero.
    if (pressed_ && onDrag) onDrag(e->position().toPoint() - anchor_);
}

void PointLabel::mouseReleaseEvent(QMouseEvent* e)
{
    pressed_ = false;
    if (onRelease) onRelease(e->modifiers());
}

// The editor gets this object as its host during construction. window_ and st_ are declared before
// editor_ and are already bound then, but the label, edit box and actions are still null.
MapEditWidgets::MapEditWidgets(MapWindow& window, BathyraState& state)
    : window_(window), st_(state), editor_(state, *this)
{
    // Label and edit box float over the picture and may reach past its edge.
    QWidget* image = window_.imageMap();
    // The label's position counts from this parent, while the edit state keeps it relative to the
    // picture, so the picture's own position is added or subtracted in between. With the picture
    // at (10,20), a label at (110,70) is stored as (100,50).
    QWidget* area = image->parentWidget();
    labelSounding = new PointLabel(area);
    labelSounding->onPress = [this](bool alt) { dragging_ = !alt; };
    labelSounding->onDrag = [this](QPoint delta) {
        if (!dragging_) return;
        labelSounding->move(labelSounding->pos() + delta);
        const QPoint onImage = labelSounding->pos() - window_.imageMap()->pos();
        st_.edit.label_moved_to(onImage.x(), onImage.y());
    };
    labelSounding->onRelease = [this](Qt::KeyboardModifiers mods) { label_released(mods); };
    // Most desktops' window managers take Alt+click for moving windows and
    // never pass it on: the label's own right-click menu reveals the next
    // hidden point as Alt+click does.
    labelRevealHidden = new QAction("Reveal Hidden Point(s)", labelSounding);
    labelSounding->addAction(labelRevealHidden);
    labelSounding->setContextMenuPolicy(Qt::ActionsContextMenu);
    labelSounding->setToolTip("Alt-Click or Right-Click: reveal hidden point(s)");
    // The flags stand for Ctrl, Alt and Shift, so this takes the same editor path as releasing the
    // label with Alt alone.
    QObject::connect(labelRevealHidden, &QAction::triggered, labelSounding, [this] {
        run([&] { editor_.label_released({false, true, false}); });
    });

    editRecord = new QLineEdit(area);
    editRecord->setObjectName("editRecord");
    editRecord->hide();
    editRecord->setEnabled(false);
    // textEdited fires for typing only. With textChanged, the setText in sync would come back here
    // as if the user had typed.
    QObject::connect(editRecord, &QLineEdit::textEdited, image,
                     [this](const QString& t) { run([&] { editor_.edit_text_changed(t.toLatin1().toStdString()); }); });

    // The command is copied into the connection because it runs long after this constructor has
    // returned; the reference to the action pointer is used only during the call.
    auto item = [&](QAction*& a, const char* caption, std::function<void()> command) {
        a = new QAction(caption, image);
        a->setEnabled(false);
        QObject::connect(a, &QAction::triggered, image, [this, command] { run(command); });
    };
    item(popupEditRec, "Edit Record", [this] { editor_.edit_record(); });
    item(popupSaveRec, "Save Record Changes", [this] { editor_.save_record_changes(); });
    item(popupDeleteRec, "Delete Record", [this] { editor_.delete_command(); });
    item(popupUndoRec, "Undo Edit/Add/Delete", [this] { editor_.undo_command(); });
    item(popupCreateRec, "Create Record", [this] { editor_.create_record(); });
    item(popupInterpRecs, "Interpolate New Recs", [this] { editor_.start_interpolation(); });
    item(popupSaveInterp, "Save Iterpolated Recs", [this] { editor_.save_interpolated(); });
    item(popupAddRec, "Add This Record", [this] { editor_.add_this_record(); });
    // The callback is looked up when the item is chosen, so the owner can set it after
    // construction.
    item(popupSaveFileChanges, "Save Changes to File", [this] {
        if (saveChangesToFile) saveChangesToFile();
    });
    item(popupHideLabel, "Cancel / Remove Labels", [this] { editor_.hide_labels(); });
    auto* separator = new QAction(image);
    separator->setSeparator(true);
    // The editing items come first, the position format last.
    window_.add_map_popup_items({popupEditRec, popupSaveRec, popupDeleteRec, popupUndoRec, popupCreateRec,
                                 popupInterpRecs, popupSaveInterp, popupAddRec, popupSaveFileChanges, popupHideLabel,
                                 separator});
    sync();
}

MapEditWidgets::~MapEditWidgets() = default;

// If the command throws, sync is skipped and the widgets keep showing the earlier state until the
// next sync.
void MapEditWidgets::run(const std::function<void()>& command)
{
    command();
    sync();
}

void MapEditWidgets::map_left_down(int x, int y, Qt::KeyboardModifiers mods)
{
    const ClickKeys keys{(mods & Qt::ControlModifier) != 0, (mods & Qt::AltModifier) != 0,
                         (mods & Qt::ShiftModifier) != 0};
    run([&] { editor_.map_click(x, y, keys); });
}

void MapEditWidgets::label_released(Qt::KeyboardModifiers mods)
{
    const bool ctrl = mods & Qt::ControlModifier, alt = mods & Qt::AltModifier, shift = mods & Qt::ShiftModifier;
    // Exactly one of Ctrl and Alt must be held for the editor to get the release. Ctrl with Alt,
    // or either with Shift, counts as the plain end of a drag, after which the edit box catches up
    // with the label.
    if ((alt && !ctrl && !shift) || (ctrl && !alt && !shift)) {
        run([&] { editor_.label_released({ctrl, alt, shift}); });
    } else if (dragging_ && editRecord->isEnabled()) {
        place_edit_box();
    }
    // Cleared last, so that the sync inside run still leaves the label where the mouse put it.
    dragging_ = false;
}

void MapEditWidgets::after_plot(const PlotOutcome& outcome)
{
    editor_.after_plot(outcome);
    sync();
}

void MapEditWidgets::apply_polygon_menu(const PolygonMenu& m)
{
    editor_.set_polygon_menu(m);
    sync();
}

void MapEditWidgets::place_edit_box()
{
    // The box ends 4 pixels above the label: a label at y 100 and a box 22 high give y 74. The
    // box's height must be set before this is called.
    editRecord->move(labelSounding->x(), labelSounding->y() - editRecord->height() - 4);
}

void MapEditWidgets::sync()
{
    const EditState& e = st_.edit;
    const PopupMenuState& m = e.menu();
    const LabelState& label = e.label();
    const EditBoxState& box = e.box();

    labelSounding->setEnabled(label.enabled);
    if (label.visible) {
        const QString text = label_qtext(label.text);
        // Text is set only when it differs. For the edit box below this matters most: setText
        // would throw the cursor to the end after each typed character.
        if (labelSounding->text() != text) labelSounding->setText(text);
        labelSounding->adjustSize();
        // During a drag the mouse owns the position, and moving the label here would pull it from
        // under the pointer.
        if (!dragging_) labelSounding->move(window_.imageMap()->pos() + QPoint(label.left, label.top));
        labelSounding->raise();
    }
    labelSounding->setVisible(label.visible);

    editRecord->setEnabled(label.enabled);
    if (box.visible) {
        const QString text = latin1(box.text);
        if (editRecord->text() != text) editRecord->setText(text);
        editRecord->setToolTip(latin1(box.hint));
        // The width allows 9 pixels a character, so a record of 40 characters gets 360. Size comes
        // before place_edit_box, which uses the height.
        editRecord->resize(9 * static_cast<int>(box.text.size()), editRecord->sizeHint().height());
        place_edit_box();
        editRecord->raise();
    }
    editRecord->setVisible(box.visible);

    const PopupCaptions captions = popup_captions(st_);
    popupDeleteRec->setText(latin1(captions.deleteItem));
    popupUndoRec->setText(latin1(captions.undoItem));
    popupSaveFileChanges->setText(latin1(captions.saveItem));
    struct Item {
        QAction* action;
        bool enabled, visible;
    };
    for (const Item& i :
         {Item{popupEditRec, m.editRec, m.editingVisible}, Item{popupSaveRec, m.saveRec, m.editingVisible},
          Item{popupDeleteRec, m.deleteRec, m.editingVisible}, Item{popupUndoRec, m.undoRec, m.editingVisible},
          Item{popupCreateRec, m.createRec, m.createVisible}, Item{popupInterpRecs, m.interpRecs, m.interpVisible},
          Item{popupSaveInterp, m.saveInterp, m.interpVisible}, Item{popupAddRec, m.addRec, m.addVisible},
          Item{popupSaveFileChanges, m.saveChanges, m.editingVisible}, Item{popupHideLabel, m.hideLabel, true}}) {
        i.action->setEnabled(i.enabled);
        i.action->setVisible(i.visible);
    }

    // The hint is sent only when the editor's status changes, so a sync does not overwrite a hint
    // that other code has shown since.
    if (e.status() != shownStatus_) {
        shownStatus_ = e.status();
        window_.set_hint(latin1(e.status()));
    }
    const MapTool* tool = map().tools.current();
    // The cursor, too, is touched only on a change to or from the hand; current() may be null,
    // which counts as no hand.
    if (const bool hand = tool && tool->cursor() == MapCursor::HandPoint; hand != handCursor_) {
        handCursor_ = hand;
        if (handCursor_) window_.imageMap()->setCursor(Qt::PointingHandCursor);
        else
            window_.imageMap()->unsetCursor();
    }
    // Called last, so that followers see widgets and state that already agree.
    if (synced) synced();
}

MapState& MapEditWidgets::map() { return window_.state(); }

void MapEditWidgets::draw_pointer(int x, int y, const std::string& type, int size)
{
    window_.draw_sounding_pointer(x, y, type, size);
}

void MapEditWidgets::draw_record(TplottedRecord& record)
{
    // Draws this one record straight onto the existing picture, without a plot pass; update then
    // schedules the repaint.
    const PlotRequest request{st_.data.format,     st_.data.fileName, st_.data.type, st_.plot.settings.pixelSize,
                              st_.data.valueScale, &st_.data.desc};
    PlotContext context{window_.state(), window_.image_canvas(), cartoTable};
    draw_plotted_record(st_, request, context, record);
    window_.imageMap()->update();
}

bool MapEditWidgets::redraw(TuserMapType reason) { return redrawMap ? redrawMap(reason) : false; }

int MapEditWidgets::choose_option(const std::string& note, const std::vector<std::string>& items,
                                  const std::string& helpKeyword)
{
    // Without a dialog installed the answer is -1, the same as Cancel.
    return chooseOption ? chooseOption(note, items, helpKeyword) : -1;
}

int MapEditWidgets::label_height(const std::string& text)
{
    // Measures with the real label and so replaces its text; the next sync puts back the state's
    // text if the label is visible.
    labelSounding->setText(label_qtext(text));
    labelSounding->adjustSize();
    return labelSounding->height();
}

void MapEditWidgets::enable_view_items()
{
    if (enableViewItems) enableViewItems();
    else
        window_.enable_view_items();
}

void MapEditWidgets::end_profile_picking()
{
    if (endProfilePicking) endProfilePicking();
}

void MapEditWidgets::accept_profile_point()
{
    if (acceptProfilePoint) acceptProfilePoint();
}

}  // namespace marvik::bathyra
