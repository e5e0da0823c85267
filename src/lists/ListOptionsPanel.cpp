// SPDX-License-Identifier: GPL-3.0-or-later

#include "ListOptionsPanel.h"

#include "AddListSetUndatedTasksDialog.h"
#include "ListEditorOptions.h"
#include "ListEditorSheets.h"
#include "ListIconImages.h"
#include "PickerResults.h"
#include "SelectCalendarsDialog.h"
#include "SelectIconDialog.h"
#include "itemstore/JVDB.h"
#include "itemstore/ViewState.h"
#include "model/ColorStrings.h"
#include "model/ColorUtils.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace jv {

namespace {

// Builds the option form and keeps its controls and m_state in step. The constructor makes and
// connects the controls, then calls reloadControls to fill them from the state; later the slots
// write each choice into m_state and refresh the controls that depend on it. The combo boxes are
// connected through activated, which fires on a user's choice and not on setCurrentIndex, so the
// refresh methods can move a selection without running a slot. Pickers and sheets answer through
// callbacks, and a cancelled calendar, undated or sort choice puts its combo box back to the row
// the state stands for.
QPixmap swatch(const QColor &color)
{
    QPixmap pixmap(28, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0, 0, 0, 60));
    painter.setBrush(color);
    // The half-pixel inset centres the one-pixel outline on whole pixels: it runs from 0.5 to 27.5
    // across and 0.5 to 15.5 down, so nothing is cut off at the edge of the 28 by 16 pixmap.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 27, 15), 3, 3);
    return pixmap;
}

// The layout belongs to the container, so adding a widget makes the container its new parent,
// whatever parent it was created with. The closing stretch takes the spare width and keeps the
// widgets together on the left.
QWidget *inRow(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *container = new QWidget(parent);
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch(1);
    return container;
}

void markWidgetStatusChanged(ViewState &viewState)
{
    viewState.setWidgetStatusChanged(true);
}

} // namespace

ListOptionsPanel::ListOptionsPanel(ViewState &viewState, const ListOptionsState &state,
                                   QWidget *parent)
    : QWidget(parent)
    , m_viewState(viewState)
    , m_state(state)
    , m_wellColor(state.currentColor.value_or(QColor()))
{
    m_form = new QFormLayout(this);
    m_form->setContentsMargins(0, 0, 0, 0);

    // Icon, colour and the previously used colours.
    m_iconButton = new QToolButton(this);
    m_iconButton->setIconSize(QSize(22, 22));
    m_iconButton->setToolTip(tr("Icon"));
    m_colorWell = new QPushButton(this);
    m_colorWell->setToolTip(tr("Color"));
    m_previousColors = new QWidget(this);
    m_previousColors->setToolTip(tr("Previously Used"));
    auto *dots = new QHBoxLayout(m_previousColors);
    dots->setContentsMargins(0, 0, 0, 0);
    dots->setSpacing(0);
    for (int n = 1; n <= ListEditorOptions::shownColors; ++n) {
        auto *dot = new QPushButton(QString(QChar(0x25CF)), m_previousColors);
        dot->setFlat(true);
        dot->setFixedWidth(22);
        dots->addWidget(dot);
        m_previousColorButtons.append(dot);
        // The colours are read again on each click instead of being captured, so a dot applies
        // what the list holds now. The dots count from 1 and the list from 0, and a dot beyond the
        // end of the list does nothing.
        connect(dot, &QPushButton::clicked, this, [this, n] {
            const QStringList colors = ListEditorOptions::previousColors();
            if (colors.size() < n)
                return;
            setWellColor(ColorStrings::colorFromString(colors.at(n - 1)));
        });
    }
    m_form->addRow(tr("Icon") + QLatin1Char(':'),
                   inRow(this, {m_iconButton, m_colorWell, m_previousColors}));
    connect(m_iconButton, &QToolButton::clicked, this, &ListOptionsPanel::iconImageButtonAction);
    connect(m_colorWell, &QPushButton::clicked, this, &ListOptionsPanel::openColorDialog);

    // Calendars and undated tasks.
    m_calendarsPopUp = new QComboBox(this);
    m_calendarsPopUp->addItems({tr("All"), tr("None"), tr("Specific")});
    m_form->addRow(tr("Calendars") + QLatin1Char(':'), m_calendarsPopUp);
    connect(m_calendarsPopUp, &QComboBox::activated, this,
            &ListOptionsPanel::calendarsPopUpButtonAction);
    m_undatedPopUp = new QComboBox(this);
    m_undatedPopUp->addItems({tr("All"), tr("List Only"), tr("Specific")});
    m_undatedStatus = new QLabel(this);
    m_form->addRow(tr("Undated Tasks") + QLatin1Char(':'),
                   inRow(this, {m_undatedPopUp, m_undatedStatus}));
    connect(m_undatedPopUp, &QComboBox::activated, this,
            &ListOptionsPanel::undatedTasksPopUpButtonAction);

    // Default view and task display.
    m_defaultViewPopUp = new QComboBox(this);
    m_defaultViewPopUp->addItems(ListEditorOptions::defaultViewTitles());
    m_form->addRow(tr("Default View") + QLatin1Char(':'), m_defaultViewPopUp);
    connect(m_defaultViewPopUp, &QComboBox::activated, this, [this](int index) {
        // A negative code leaves the default view in the state as it was.
        const int code = ListEditorOptions::defaultViewCode(index);
        if (code >= 0)
            m_state.currentDefaultView = code;
    });
    m_taskDisplayPopUp = new QComboBox(this);
    m_taskDisplayBoardPopUp = new QComboBox(this);
    m_form->addRow(tr("Task Display") + QLatin1Char(':'), m_taskDisplayPopUp);
    m_form->addRow(tr("Board") + QLatin1Char(':'), m_taskDisplayBoardPopUp);
    // Both task display combo boxes share one handler; each passes its own state field by
    // reference, so the handler needs no knowledge of which one it serves.
    connect(m_taskDisplayPopUp, &QComboBox::activated, this,
            [this] { taskDisplayChanged(m_taskDisplayPopUp, m_state.currentTaskDisplay); });
    connect(m_taskDisplayBoardPopUp, &QComboBox::activated, this, [this] {
        taskDisplayChanged(m_taskDisplayBoardPopUp, m_state.currentTaskDisplayBoard);
    });

    // Sort.
    m_sortOptionPopUp = new QComboBox(this);
    m_sortOptionDescription = new QLabel(this);
    m_sortOptionDescription->setWordWrap(true);
    m_sortOrderPopUp = new QComboBox(this);
    m_form->addRow(tr("Sort Options") + QLatin1Char(':'), m_sortOptionPopUp);
    m_form->addRow(QString(), m_sortOptionDescription);
    m_form->addRow(QString(), m_sortOrderPopUp);
    connect(m_sortOptionPopUp, &QComboBox::activated, this,
            &ListOptionsPanel::sortOptionButtonAction);
    // The section order is stored as a code, 10 plus the row: the first row stores 10, the third
    // 12. setupSortOrderButton turns the code back into a row.
    connect(m_sortOrderPopUp, &QComboBox::activated, this,
            [this](int index) { m_state.currentSortOrder = 10 + index; });
    m_editTagsButton = new QPushButton(tr("Edit") + QStringLiteral(": ") + tr("Tags"), this);
    // The sheet is looked up once here, so it has to be installed before the panel is built for
    // the button to be enabled.
    m_editTagsButton->setEnabled(bool(ListEditorSheets::tagOrderSheet()));
    m_form->addRow(QString(), inRow(this, {m_editTagsButton}));
    connect(m_editTagsButton, &QPushButton::clicked, this, [this] {
        if (const ListEditorSheets::Sheet &sheet = ListEditorSheets::tagOrderSheet())
            sheet(window(), m_state.currentTags,
                  [this](const std::optional<QStringList> &tags) { m_state.currentTags = tags; });
    });

    // Has to come last, because it uses every control created above.
    reloadControls();
}

// Counts from 1 and returns null for a number outside the dots, so 0 is as invalid as one past the
// last.
QPushButton *ListOptionsPanel::previousColor(int n) const
{
    return n >= 1 && n <= m_previousColorButtons.size() ? m_previousColorButtons.at(n - 1)
                                                        : nullptr;
}

// Colour runs the other way from the remaining options: m_wellColor overwrites the state's colour,
// so a new colour must go through setWellColor to last. This happens before refreshIconImage,
// which reads the state's colour. The sort steps at the end also depend on their order: fill the
// rows, select one, then describe the selected one.
void ListOptionsPanel::reloadControls()
{
    m_colorWell->setIcon(QIcon(swatch(m_wellColor)));
    // An invalid QColor stands for "no colour" in m_wellColor, while the state uses an empty
    // optional for the same thing.
    m_state.currentColor =
        m_wellColor.isValid() ? std::optional<QColor>(m_wellColor) : std::nullopt;
    refreshIconImage();
    refreshPreviouslyUsedColors();
    selectCurrentCalendarsOption();
    refreshUndatedTasksOption();
    m_defaultViewPopUp->setCurrentIndex(
        ListEditorOptions::defaultViewIndex(m_state.currentDefaultView));
    // The presets are read anew each time, so added or renamed ones appear. "None" takes row 0 and
    // the first preset row 1. Clearing loses the selection, which is why it is set again
    // afterwards.
    for (QComboBox *popUp : {m_taskDisplayPopUp, m_taskDisplayBoardPopUp}) {
        popUp->clear();
        popUp->addItem(tr("None"));
        popUp->addItems(ListEditorOptions::taskDisplayNames());
    }
    selectCurrentTaskDisplay(m_taskDisplayPopUp, m_state.currentTaskDisplay);
    selectCurrentTaskDisplay(m_taskDisplayBoardPopUp, m_state.currentTaskDisplayBoard);
    setupSortOptionButton();
    selectCurrentSortOption();
    refreshSortOptionDescription();
}

// Updates the well colour and the state together, as the editors read either one. Picking the
// colour already shown changes nothing.
void ListOptionsPanel::setWellColor(const QColor &color)
{
    if (color == m_wellColor)
        return;
    m_wellColor = color;
    m_state.currentColor = color;
    m_colorWell->setIcon(QIcon(swatch(color)));
    refreshIconImage();
}

void ListOptionsPanel::openColorDialog()
{
    auto *dialog = new QColorDialog(m_wellColor, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // colorSelected is emitted only when the dialog is accepted, so cancelling leaves the colour
    // alone. open() returns at once, and the dialog deletes itself when closed.
    connect(dialog, &QColorDialog::colorSelected, this, &ListOptionsPanel::setWellColor);
    dialog->open();
}

void ListOptionsPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The icon's tint is computed against the palette's button colour, so it is out of date once
    // the palette changes. The null check covers an event that arrives before the button exists.
    if (event->type() == QEvent::PaletteChange && m_iconButton)
        refreshIconImage();
}

void ListOptionsPanel::refreshIconImage()
{
    // In the list's colour, made to stand out from the button it is on.
    std::optional<QColor> tint = m_state.currentColor;
    // Only the local copy is adjusted for contrast; the state keeps the colour the user picked.
    // Without a valid colour the icon is drawn untinted.
    if (tint && tint->isValid())
        tint = withContrast(*tint, palette().color(QPalette::Button), kIconContrast);
    m_iconButton->setIcon(QIcon(ListIconImages::pixmap(m_state.currentIcon, tint, 22)));
}

void ListOptionsPanel::refreshPreviouslyUsedColors()
{
    const QStringList colors = ListEditorOptions::previousColors();
    // With no colours the whole container is hidden, which is why the loop below never hides the
    // first dot itself. With three colours, dots 1 to 3 are shown and the later ones hidden.
    m_previousColors->setVisible(!colors.isEmpty());
    for (int n = 1; n <= m_previousColorButtons.size(); ++n) {
        QPushButton *dot = m_previousColorButtons.at(n - 1);
        if (n <= colors.size()) {
            QPalette palette = dot->palette();
            // A dot is a text character on a flat button, so its colour is the button's text
            // colour.
            palette.setColor(QPalette::ButtonText, ColorStrings::colorFromString(colors.at(n - 1)));
            dot->setPalette(palette);
            dot->setVisible(true);
        } else if (n > 1) {
            dot->setVisible(false);
        }
    }
}

void ListOptionsPanel::iconImageButtonAction()
{
    auto *picker = new SelectIconDialog(
        m_wellColor.isValid() ? std::optional<QColor>(m_wellColor) : std::nullopt, true, window());
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // The handler reads the result from the dialog the signal passes. Naming the panel as context
    // drops the connection if the panel is destroyed before the picker.
    connect(picker, &SelectIconDialog::finished, this, [this](SelectIconDialog *chosen) {
        m_state.currentIcon = chosen->selectedIcon();
        refreshIconImage();
    });
    picker->open();
}

// "All" and "None" are settled at once, while "Specific" opens a picker. The state holds list
// identifiers but the picker works with calendar identifiers, so they are translated on the way in
// and back on the way out; an identifier without a counterpart is dropped.
void ListOptionsPanel::calendarsPopUpButtonAction(int index)
{
    if (index == 0 || index == 1) {
        // Both rows leave the list empty, so the flag alone tells them apart: empty and shown
        // means all calendars, empty and not shown means none.
        m_state.currentEventCalendars.clear();
        m_state.showCalendars = index == 0;
        return;
    }
    const QMap<QString, QString> &map = JVDB::shared().calendarMaps().calendarIdentifiers;
    const QStringList calendars =
        PickerResults::translated(m_state.currentEventCalendars, [&](const QString &identifier) {
            const auto found = map.constFind(identifier);
            return found == map.cend() ? std::nullopt : std::optional<QString>(*found);
        });
    auto *picker = new SelectCalendarsDialog(calendars, window());
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &SelectCalendarsDialog::finished, this, [this](SelectCalendarsDialog *chosen) {
        m_state.currentEventCalendars = PickerResults::translated(
            chosen->currentEventCalendars(), [](const QString &identifier) {
                return JVDB::shared().listIdentifierForCalendarIdentifier(identifier);
            });
        m_state.showCalendars = chosen->showCalendars();
        selectCurrentCalendarsOption();
    });
    // The combo box already shows "Specific" from the user's click, so cancelling has to return it
    // to the row that matches the unchanged state.
    connect(picker, &SelectCalendarsDialog::cancelled, this,
            &ListOptionsPanel::selectCurrentCalendarsOption);
    picker->open();
}

void ListOptionsPanel::selectCurrentCalendarsOption()
{
    // The flag is tested first: when calendars are not shown the row is "None", even if
    // identifiers are still in the list. Otherwise an empty list selects "All" and a filled one
    // "Specific".
    if (!m_state.showCalendars)
        m_calendarsPopUp->setCurrentIndex(1);
    else
        m_calendarsPopUp->setCurrentIndex(m_state.currentEventCalendars.isEmpty() ? 0 : 2);
}

void ListOptionsPanel::undatedTasksPopUpButtonAction(int index)
{
    if (index == 0 || index == 1) {
        // "All" is stored as no value, "List Only" as the fixed list 1, 2, 3. The refresh derives
        // the row from the stored value again, so the combo box and the status text agree.
        m_state.currentHideUndatedTasks =
            index == 0 ? std::nullopt : std::optional<QList<int>>(QList<int>{1, 2, 3});
        refreshUndatedTasksOption();
        return;
    }
    auto *picker = new AddListSetUndatedTasksDialog(m_state.currentHideUndatedTasks, window());
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &AddListSetUndatedTasksDialog::finished, this,
            [this](AddListSetUndatedTasksDialog *chosen) {
                m_state.currentHideUndatedTasks = chosen->chosenHideUndatedTasks();
                refreshUndatedTasksOption();
            });
    // Takes the combo box off "Specific" again when the state holds something else.
    connect(picker, &AddListSetUndatedTasksDialog::cancelled, this,
            &ListOptionsPanel::refreshUndatedTasksOption);
    picker->open();
}

void ListOptionsPanel::refreshUndatedTasksOption()
{
    const int index = ListEditorOptions::undatedOptionIndex(m_state.currentHideUndatedTasks);
    m_undatedPopUp->setCurrentIndex(index);
    m_undatedStatus->setText(ListEditorOptions::undatedStatus(m_state.currentHideUndatedTasks));
    m_undatedStatus->setVisible(index == 2);
}

// A uuid without a preset leaves the selection where it is. Just after reloadControls has refilled
// the rows that is "None", while the state still keeps the uuid.
void ListOptionsPanel::selectCurrentTaskDisplay(QComboBox *popUp, const QString &uuid)
{
    if (uuid.isEmpty()) {
        popUp->setCurrentIndex(0);
        return;
    }
    if (const std::optional<QString> name = ListEditorOptions::taskDisplayName(uuid)) {
        // Item 0 is "None", whatever a preset is called.
        for (int index = 1; index < popUp->count(); ++index) {
            // The rows carry only names, so the match is by text and the first preset with that
            // name is selected.
            if (popUp->itemText(index) == *name) {
                popUp->setCurrentIndex(index);
                break;
            }
        }
    }
}

void ListOptionsPanel::taskDisplayChanged(QComboBox *popUp, QString &field)
{
    // "None" is recognised by its row and not by its text, so a preset with the same name can
    // still be chosen. A name that yields no uuid leaves the field unchanged.
    if (popUp->currentIndex() == 0) {
        field.clear();
        return;
    }
    if (const std::optional<QString> uuid =
            ListEditorOptions::taskDisplayUuid(popUp->currentText()))
        field = *uuid;
}

// The row numbers matter to sortOptionButtonAction, which expects the titles in rows 0 to 5, the
// separator in row 6 and the earlier sort orders from row 7. With no earlier orders there is no
// separator either.
void ListOptionsPanel::setupSortOptionButton()
{
    m_sortOptionPopUp->clear();
    m_sortOptionPopUp->addItems(ListEditorOptions::sortOptionTitles());
    const QList<QStringList> previous = ListEditorOptions::previousSortOptions();
    if (previous.isEmpty())
        return;
    m_sortOptionPopUp->insertSeparator(m_sortOptionPopUp->count());
    for (const QStringList &keys : previous) {
        QString title = ListEditorOptions::sortKeysDescription(keys);
        if (keys.size() == 1)
            title += QLatin1Char('.');
        m_sortOptionPopUp->addItem(title);
    }
}

void ListOptionsPanel::selectCurrentSortOption()
{
    m_sortOptionPopUp->setCurrentIndex(ListEditorOptions::sortOptionIndex(m_state.currentSorts));
}

// Reads the selected row, so the selection has to be set before this is called. When there is no
// description for the row, the label keeps its earlier text. The section orders depend on the sort
// keys too and are therefore rebuilt each time.
void ListOptionsPanel::refreshSortOptionDescription()
{
    if (const std::optional<QString> description = ListEditorOptions::sortOptionDescription(
            m_sortOptionPopUp->currentIndex(), m_state.currentSorts))
        m_sortOptionDescription->setText(*description);
    m_sortOptionDescription->setVisible(!m_sortOptionDescription->text().isEmpty());
    setupSortOrderButton();
}

void ListOptionsPanel::setupSortOrderButton()
{
    m_sortOrderPopUp->clear();
    const QStringList items = ListEditorOptions::sectionOrderItems(
        m_state.currentSorts, JVUser::shared().boolValue(SettingsKey::v3SeparateCalendarEvents));
    m_sortOrderPopUp->addItems(items);
    m_sortOrderPopUp->setVisible(!items.isEmpty());
    const ListEditorOptions::SectionOrderChoice choice =
        ListEditorOptions::sectionOrderChoice(items.size(), m_state.currentSortOrder);
    if (choice.index)
        m_sortOrderPopUp->setCurrentIndex(*choice.index);
    // The code that belongs to the rebuilt rows is written back, so a mere refresh can change the
    // section order in the state.
    m_state.currentSortOrder = choice.code;
}

// Row 0 clears the list's own sort keys, rows 1 to 4 take a preset, row 5 asks for a custom order
// and rows from 7 reuse an earlier one. Row 5 does not refresh here, because
// customSortOrderAnswered does so once the answer is there.
void ListOptionsPanel::sortOptionButtonAction(int index)
{
    if (index == 5) {
        const ListEditorSheets::Sheet &sheet = ListEditorSheets::customSortOrderSheet();
        if (!sheet) {
            // Without a sheet the choice is handled like a cancelled one, which moves the combo
            // box back off "Custom".
            customSortOrderAnswered(std::nullopt);
        } else {
            // The sheet starts from the list's own keys, else from the general sort setting, else
            // from preset 1. The type check matters because toStringList would turn a plain string
            // into a list of one entry.
            std::optional<QStringList> start = m_state.currentSorts;
            if (!start) {
                const QVariant general = JVUser::shared().object(SettingsKey::v3Sorts);
                start = general.typeId() == QMetaType::QStringList ||
                                general.typeId() == QMetaType::QVariantList
                            ? general.toStringList()
                            : ListEditorOptions::sortPreset(1);
            }
            // The answer may come after this method has returned and uses the panel, so the sheet
            // must give it while the panel exists.
            sheet(window(), start, [this](const std::optional<QStringList> &keys) {
                customSortOrderAnswered(keys);
            });
        }
    } else {
        if (index == 0) {
            m_state.currentSorts.reset();
        } else if (index >= 1 && index <= 4) {
            m_state.currentSorts = ListEditorOptions::sortPreset(index);
        } else if (index >= 6) {
            const QList<QStringList> previous = ListEditorOptions::previousSortOptions();
            // Row 7 is the first earlier order, index 0. Row 6 gives -1 and a row past the end is
            // out of range; both leave the sort keys unchanged.
            if (index - 7 >= 0 && index - 7 < previous.size())
                m_state.currentSorts = previous.at(index - 7);
            // An earlier order is shown as "Custom". Setting the row from code does not emit
            // activated, so the custom sheet does not open.
            m_sortOptionPopUp->setCurrentIndex(5);
        }
        refreshSortOptionDescription();
    }
    markWidgetStatusChanged(m_viewState);
}

// No keys means cancelled and leaves the sort order alone, whereas an empty list removes the
// list's own order, as row 0 does. Other keys are stored and recorded as an earlier order.
void ListOptionsPanel::customSortOrderAnswered(const std::optional<QStringList> &keys)
{
    if (keys) {
        if (keys->isEmpty()) {
            m_state.currentSorts.reset();
        } else {
            m_state.currentSorts = *keys;
            ListEditorOptions::recordPreviousSortOption(*keys);
            // Recording may change the earlier orders, so the rows are built again. That loses the
            // selection, which the call below restores before the description reads it.
            setupSortOptionButton();
        }
    }
    selectCurrentSortOption();
    refreshSortOptionDescription();
}

} // namespace jv
