// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/LocationEditor.h"

#include "editors/LocationGeometry.h"
#include "editors/MapView.h"
#include "editors/SavedLocationsEditor.h"
#include "model/JVUser.h"
#include "platform/CurrentPosition.h"
#include "window/SymbolIcons.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

namespace {

// The search field takes Return for itself: it searches (or picks the result typed), and the
// panel's default button "Done" is not pressed with it.
class SearchField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    // The base class goes first, since it emits `returnPressed`, which starts the search.
    // Accepting the event afterwards ends its way up to the parent widgets, where a dialog would
    // press its default button.
    void keyPressEvent(QKeyEvent *event) override
    {
        QLineEdit::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    }
};

} // namespace

LocationEditor::LocationEditor(QWidget *parent)
    : QWidget(parent)
    , m_placeSearch(new PlaceSearch(this))
{
    setObjectName(QStringLiteral("locationEditor"));

    m_search = new SearchField(this);
    m_search->setObjectName(QStringLiteral("locationSearchField"));
    m_search->setPlaceholderText(tr("Search places"));
    m_search->setClearButtonEnabled(true);
    m_resultsModel = new QStringListModel(this);
    m_completer = new QCompleter(m_resultsModel, this);
    // The strings in the model are already the matches that `showResults` chose, so the completer
    // shows them all. With its own prefix filter, a contact whose shown string does not begin with
    // the typed text would be missing.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_search->setCompleter(m_completer);
    m_completer->popup()->setObjectName(QStringLiteral("locationResults"));

    m_arrive = new QRadioButton(tr("When I arrive..."), this);
    m_leave = new QRadioButton(tr("When I leave..."), this);
    m_arrive->setChecked(true);

    m_favourites = new QComboBox(this);
    m_favourites->setObjectName(QStringLiteral("favPopUpButton"));
    m_add = new QToolButton(this);
    m_add->setIcon(SymbolIcons::icon(QStringLiteral("list-add")));
    m_add->setToolTip(tr("Add to Favorites"));
    m_more = new QToolButton(this);
    m_more->setIcon(SymbolIcons::icon(QStringLiteral("view-more-horizontal-symbolic")));
    m_more->setToolTip(tr("Edit Favorites"));
    // Without an icon theme the buttons still say what they do.
    m_add->setText(QStringLiteral("+"));
    m_more->setText(QStringLiteral("\u2026"));
    for (QToolButton *button : {m_add, m_more})
        if (button->icon().isNull())
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_map = new MapView(this);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("locationMessage"));
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->hide();

    m_done = new QPushButton(tr("Done"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_done->setDefault(true);

    auto *triggers = new QHBoxLayout;
    triggers->addWidget(m_arrive);
    triggers->addWidget(m_leave);
    triggers->addStretch();
    auto *favourites = new QHBoxLayout;
    favourites->addWidget(m_favourites, 1);
    favourites->addWidget(m_add);
    favourites->addWidget(m_more);
    m_contactsButton = new QPushButton(tr("Contacts..."), this);
    m_contactsButton->setObjectName(QStringLiteral("contactsFolderButton"));
    // Inside a dialog, an auto-default button takes Return over while it has the focus. Switching
    // that off leaves "Done" as the default.
    m_contactsButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_contactsButton);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_done);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addLayout(favourites);
    layout->addLayout(triggers);
    layout->addWidget(m_map, 1);
    layout->addWidget(m_message);
    layout->addLayout(buttons);

    // `textEdited` comes from editing by the user and not from `setText`, so writing a picked
    // result into the field does not start a new search and throw the result lists away.
    connect(m_search, &QLineEdit::textEdited, this, &LocationEditor::searchLocations);
    // `textChanged` also reports changes made by code, so an emptied field resets the results
    // however it was emptied. When both signals arrive, the second run finds the lists already
    // empty.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            searchLocations(text);
    });
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { checkValidLocation(m_search->text()); });
    // `setText` leaves `m_strings` as it is, so `checkValidLocation` still finds the picked string
    // in it.
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this,
            [this](const QString &text) {
                m_search->setText(text);
                checkValidLocation(text);
            });
    // `clicked` rather than `toggled`: `setArriving` and `favPopUpChosen` call `setChecked`
    // themselves and would otherwise come back here.
    connect(m_arrive, &QRadioButton::clicked, this, [this] { setArriving(true); });
    connect(m_leave, &QRadioButton::clicked, this, [this] { setArriving(false); });
    connect(m_favourites, qOverload<int>(&QComboBox::activated), this,
            &LocationEditor::favPopUpChosen);
    connect(m_add, &QToolButton::clicked, this, &LocationEditor::favAddButtonAction);
    connect(m_more, &QToolButton::clicked, this, &LocationEditor::favMoreButtonAction);
    connect(m_contactsButton, &QPushButton::clicked, this, &LocationEditor::chooseContactsFolder);
    connect(m_done, &QPushButton::clicked, this, &LocationEditor::saveLocation);
    connect(m_cancel, &QPushButton::clicked, this, &LocationEditor::cancel);
    // The map already shows the new region, so `updateMap` is told to keep the zoom and takes the
    // radius from it. The title stays that of the last place chosen.
    connect(m_map, &MapView::regionChangedByUser, this,
            [this](double latitude, double longitude, double) {
                updateMap(true, latitude, longitude);
            });
    connect(m_placeSearch, &PlaceSearch::searchFinished, this, &LocationEditor::showResults);
    connect(m_placeSearch, &PlaceSearch::failed, this, &LocationEditor::showMessage);
    // An address without a place leaves pin, radius and title as they were. One that is found
    // takes the field's text as its title and keeps the present radius.
    connect(m_placeSearch, &PlaceSearch::geocodeFinished, this,
            [this](const QString &, const std::optional<PlaceResult> &place) {
                if (!place)
                    return;
                m_titleString = m_search->text();
                updateMap(false, place->latitude, place->longitude);
            });

    // Only a view to start with: it bypasses `updateMap`, so `m_hasPin` and `m_hasRegion` stay
    // false. Until a place is set, "Done" answers no alarm and a search carries no region.
    m_map->setRegion(20, 0, 8.0e6);
    loadFavLocations();
    m_names = ContactSearch::readFolder(ContactSearch::folder());
    m_contactsButton->setToolTip(contactsToolTip());
    m_search->setFocus();
    // Runs from the event loop, after the constructor has returned. With `this` as context, the
    // call is dropped if the editor is destroyed first.
    QTimer::singleShot(300, this, &LocationEditor::loadAndPressCurrentLocation);
}

LocationEditor::~LocationEditor() = default;

void LocationEditor::setTileSource(MapTileSource *source)
{
    m_map->setTileSource(source);
}

void LocationEditor::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The completer's popup is a window of its own and does not vanish just because the field is
    // hidden.
    if (m_completer->popup()->isVisible())
        m_completer->popup()->hide();
    // Makes a pending position answer out of date. If request 3 is waiting, the counter goes to 4
    // here, and the callback that captured 3 returns without touching the map.
    ++m_positionRequest;
}

void LocationEditor::showMessage(const QString &text)
{
    m_message->setText(text);
    // An empty text takes the label out of the layout, so `showMessage(QString())` is the way to
    // clear a message.
    m_message->setVisible(!text.isEmpty());
}

// --- the map

void LocationEditor::updateMap(bool keepZoom, double latitude, double longitude)
{
    // Either the radius sets the zoom or the zoom sets the radius. With `keepZoom` false, a radius
    // of 100 m shows a span of 400 m. With it true, a span of 2000 m gives a radius of 500 m.
    // Callers that bring a new radius must set `m_meters` and pass false, or it is overwritten.
    if (!keepZoom)
        m_map->setRegion(latitude, longitude, LocationGeometry::spanForRadius(m_meters));
    else
        m_meters = LocationGeometry::radiusFromSpan(m_map->latitudeSpanMeters());
    // From here on "Done" has a place to answer and searches are given the visible region. Nothing
    // in this class sets either flag back to false.
    m_hasRegion = true;
    m_hasPin = true;
    m_latitude = latitude;
    m_longitude = longitude;
    m_map->setPinVisible(true);
    // Title, radius and direction are read from the members, so callers set these before they call
    // `updateMap`.
    m_map->setToolTip(m_titleString);
    m_map->setCircle(m_meters, !m_isProximityEnter);
}

void LocationEditor::setArriving(bool arriving)
{
    m_arrive->setChecked(arriving);
    m_leave->setChecked(!arriving);
    m_isProximityEnter = arriving;
    // Before the first place is set, the choice is only remembered, and the next `updateMap` draws
    // it. With a pin, the map is centred on it again at four times the radius.
    if (m_hasPin)
        updateMap(false, m_latitude, m_longitude);
}

std::optional<SearchRegion> LocationEditor::currentRegion() const
{
    // Without a place the map still shows the wide starting view, which says nothing about where
    // to search.
    if (!m_hasRegion)
        return std::nullopt;
    return SearchRegion{m_map->centerLatitude(), m_map->centerLongitude(), m_map->latitudeDelta(),
                        m_map->longitudeDelta()};
}

// --- current location

void LocationEditor::loadAndPressCurrentLocation()
{
    showMessage(tr("Waiting for the current location..."));
    // Each request takes a new number and the callback keeps its own copy, so of several requests
    // only the latest may move the pin.
    const int request = ++m_positionRequest;
    CurrentPosition::shared().request(this, [this, request](const CurrentPosition::Fix &fix) {
        if (request != m_positionRequest)
            return;
        // A failure shows its text and leaves an earlier pin, title and radius in place.
        if (!fix.ok) {
            showMessage(fix.failure);
            return;
        }
        showMessage(QString());
        // The current position has no name or radius of its own, so those of the place shown
        // before are replaced first; `updateMap` then shows a span of 400 m.
        m_meters = LocationGeometry::minimumRadius;
        m_titleString = QStringLiteral("-");
        updateMap(false, fix.latitude, fix.longitude);
    });
}

// --- saved locations

void LocationEditor::loadFavLocations()
{
    m_favourites->clear();
    // This entry holds index 0, so the saved locations start at 1. `favPopUpChosen` counts on that
    // and on the order of `titles()`.
    m_favourites->addItem(tr("Current Location"));
    if (const std::optional<SavedLocations> stored = SavedLocations::load()) {
        m_locationLists = *stored;
        for (const QString &title : m_locationLists.titles())
            m_favourites->addItem(title);
    }
}

void LocationEditor::favPopUpChosen(int index)
{
    if (index == 0) {
        loadAndPressCurrentLocation();
        return;
    }
    // Pop-up row 1 is saved location 0. An index outside the list gives no entry, and the map
    // stays as it is.
    const std::optional<SavedLocation> entry = m_locationLists.at(index - 1);
    if (!entry)
        return;
    // 1 means arriving and any other value leaving; `addSavedLocation` writes 1 or 2.
    m_isProximityEnter = entry->proximity == 1;
    m_arrive->setChecked(m_isProximityEnter);
    m_leave->setChecked(!m_isProximityEnter);
    m_titleString = entry->title;
    // A stored radius of 0 becomes 100 m, for a span of four times 0 would give the map nothing to
    // show.
    m_meters = entry->radius == 0 ? LocationGeometry::minimumRadius : entry->radius;
    updateMap(false, entry->latitude, entry->longitude);
}

SavedLocations::AddResult LocationEditor::addSavedLocation(const QString &name)
{
    // Before the first pin the coordinates are just their initial zeros, which must not be stored
    // as a place.
    if (!m_hasPin)
        return SavedLocations::AddResult::NothingToAdd;
    SavedLocation location;
    location.title = name;
    location.latitude = m_latitude;
    location.longitude = m_longitude;
    location.radius = m_meters;
    location.proximity = m_isProximityEnter ? 1 : 2;
    const SavedLocations::AddResult result = m_locationLists.add(location);
    if (result == SavedLocations::AddResult::Added) {
        // Filling the pop-up again moves its selection to the first entry, so the new location is
        // selected afterwards. This relies on it being the last title. `setCurrentIndex` does not
        // emit `activated`, so the map is not set again.
        loadFavLocations();
        m_favourites->setCurrentIndex(m_favourites->count() - 1);
    }
    return result;
}

void LocationEditor::favAddButtonAction()
{
    // Checked before the name is asked for, so the user does not type one for a list that is full.
    if (m_locationLists.count() >= SavedLocations::maximum) {
        auto *box =
            new QMessageBox(QMessageBox::Information, tr("Favorites"),
                            tr("You have reached limit of 30 items"), QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("favoritesLimit"));
        box->setWindowModality(Qt::WindowModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    auto *dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("favoritesAdd"));
    dialog->setWindowTitle(tr("Favorites"));
    dialog->setLabelText(tr("Favorites"));
    dialog->setOkButtonText(tr("Add"));
    dialog->setCancelButtonText(tr("Cancel"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Emitted only when the dialog is accepted; Cancel stores nothing.
    connect(dialog, &QInputDialog::textValueSelected, this,
            [this](const QString &name) { addSavedLocation(name); });
    dialog->open();
}

void LocationEditor::favMoreButtonAction()
{
    auto *editor = new SavedLocationsEditor(this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // `finished` comes however the dialog is closed, so the pop-up is read again in each case. The
    // pin on the map does not change.
    connect(editor, &QDialog::finished, this, &LocationEditor::loadFavLocations);
    editor->open();
}

// --- contacts

QString LocationEditor::contactsToolTip() const
{
    const QString folder = ContactSearch::folder();
    return folder.isEmpty() ? tr("Choose the folder of your contacts (vCard files)")
                            : tr("Contacts from %1").arg(folder);
}

void LocationEditor::chooseContactsFolder()
{
    auto *dialog = new QFileDialog(this, tr("Contacts Folder"), ContactSearch::folder());
    dialog->setObjectName(QStringLiteral("contactsFolderDialog"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, &LocationEditor::setContactsFolder);
    dialog->open();
}

void LocationEditor::setContactsFolder(const QString &folder)
{
    // Stored before the contacts are read, because the next two lines ask `ContactSearch` for the
    // folder instead of using the argument.
    JVUser::shared().setValue(ContactSearch::folderKey(), folder);
    m_names = ContactSearch::readFolder(ContactSearch::folder());
    m_contactsButton->setToolTip(contactsToolTip());
    // Matches the typed text against the new contacts. This also drops places found earlier, until
    // Return is pressed again.
    if (!m_search->text().isEmpty())
        searchLocations(m_search->text());
}

// --- search

void LocationEditor::searchLocations(const QString &text)
{
    if (text.isEmpty()) {
        // Cancels the running search, then empties both lists together, since their indexes must
        // keep matching. The refresh that follows closes the popup.
        m_placeSearch->cancel();
        m_results.clear();
        m_strings.clear();
        refreshSearchList();
        showMessage(QString());
        return;
    }
    // Contacts are matched while the user types. Places are asked for on Return only: the
    // geocoders' usage rules forbid searching as one types.
    showResults(text, {});
    showMessage(tr("Press Return to search places."));
}

void LocationEditor::searchPlaces(const QString &text)
{
    if (text.isEmpty())
        return;
    if (!PlaceSearch::isAgreed()) {
        // The question does not block: this call returns at once, and the search is started from
        // the answer with the text the field holds by then.
        askForPlaceSearchAgreement([this] { searchPlaces(m_search->text()); });
        return;
    }
    showMessage(QString());
    m_placeSearch->search(text, currentRegion());
}

void LocationEditor::askForPlaceSearchAgreement(std::function<void()> then)
{
    auto *box =
        new QMessageBox(QMessageBox::Question, tr("Search Places Online"),
                        tr("To find places, Jorvane sends the search text to %1. Allow this?")
                            .arg(PlaceSearch::serviceUrl().host()),
                        QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("placeSearchAgreement"));
    QPushButton *allow = box->addButton(tr("Allow"), QMessageBox::AcceptRole);
    box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    box->setWindowModality(Qt::WindowModal);
    connect(box, &QMessageBox::finished, this, [this, box, allow, then] {
        // The keyboard comes back to the panel (the window manager may give it to the
        // opener's window), so that the results can be chosen with the keys.
        window()->raise();
        window()->activateWindow();
        m_search->setFocus();
        // Agreement is stored before `then` runs, because `searchPlaces` checks it again and would
        // otherwise put the same question once more. Any other way of closing the box drops the
        // search.
        if (box->clickedButton() == allow) {
            PlaceSearch::setAgreed(true);
            showMessage(QString());
            then();
        }
        // The box is still emitting `finished` here, so it is deleted later, from the event loop.
        box->deleteLater();
    });
    box->open();
}

void LocationEditor::showResults(const QString &query, const QList<PlaceResult> &places)
{
    // An answer that arrives after the field was emptied must not bring the list back.
    if (m_search->text().isEmpty())
        return;
    // `m_results` and `m_strings` run in parallel: row n of one belongs to row n of the other.
    // With two contacts and three places, one of them nameless, rows 0 and 1 are contacts and 2
    // and 3 places. The nameless one is skipped in both lists.
    m_results.clear();
    m_strings.clear();
    for (const ContactAddress &contact : ContactSearch::matching(m_names, query)) {
        m_results.append(contact);
        m_strings.append(ContactSearch::displayString(contact));
    }
    for (const PlaceResult &place : places) {
        if (place.name.isEmpty())
            continue;
        m_results.append(place);
        m_strings.append(ContactSearch::placeDisplayString(place.name, place.addressLines));
    }
    // The popup is updated once the present event has been handled. The strings are read only
    // then, so after several calls in a row the last results are shown.
    QTimer::singleShot(0, this, &LocationEditor::refreshSearchList);
}

void LocationEditor::refreshSearchList()
{
    m_resultsModel->setStringList(m_strings);
    QWidget *popup = m_completer->popup();
    // The field must be visible, so results that arrive after the panel was hidden open no popup.
    // An open popup needs no second `complete()`, as it follows the model.
    if (!m_strings.isEmpty() && !popup->isVisible() && m_search->isVisible())
        m_completer->complete();
    else if (m_strings.isEmpty() && popup->isVisible())
        popup->hide();
}

void LocationEditor::checkValidLocation(const QString &text)
{
    // The first of equal strings wins, and contacts stand before places.
    const qsizetype index = m_strings.indexOf(text);
    if (index < 0) {
        // Return on text that is no result searches the places.
        searchPlaces(text);
        return;
    }
    // The pick is made: the list closes.
    if (m_completer->popup()->isVisible())
        m_completer->popup()->hide();
    const Result &result = m_results.at(index);
    if (const auto *place = std::get_if<PlaceResult>(&result)) {
        m_titleString = place->name.isEmpty() ? text : place->name;
        updateMap(false, place->latitude, place->longitude);
        return;
    }
    const ContactAddress &contact = std::get<ContactAddress>(result);
    // The address is copied because the agreement may be answered much later, when a new search
    // has replaced `m_results` and the reference `contact` is no longer valid.
    const auto geocode = [this, address = contact.address] { m_placeSearch->geocode(address); };
    if (PlaceSearch::isAgreed())
        geocode();
    else
        askForPlaceSearchAgreement(geocode);
}

// --- answers

void LocationEditor::saveLocation()
{
    // Without a pin, "Done" only closes the panel and no alarm is answered.
    if (m_hasPin) {
        m_meters = LocationGeometry::alarmRadius(m_meters);
        emit locationSelected(LocationGeometry::makeAlarm(m_titleString, m_latitude, m_longitude,
                                                          m_meters, m_isProximityEnter));
    }
    emit closeRequested();
}

void LocationEditor::cancel()
{
    // The answer goes out before the request to close, the same order as in `saveLocation`, so the
    // opener hears it while the panel is still shown.
    emit cancelled();
    emit closeRequested();
}

} // namespace jv
