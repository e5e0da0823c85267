// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editors/ContactSearch.h"
#include "editors/PlaceSearch.h"
#include "editors/SavedLocations.h"
#include "platform/calstore/CalendarTypes.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

class QComboBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStringListModel;
class QToolButton;

namespace jv {

class MapTileSource;
class MapView;

// The location-alarm editor (`AddLocationViewController`): a search field for places and
// contacts' addresses, the saved locations and "Current Location" in a pop-up, the map under a
// fixed pin whose zoom sets the radius, and "When I arrive..." or "When I leave...". "Done"
// answers the location alarm through `locationSelected`, "Cancel" through `cancelled`; both
// then ask for the panel to close. Every opening starts afresh (nothing of the task's present
// location is loaded).
class LocationEditor : public QWidget
{
    Q_OBJECT

public:
    explicit LocationEditor(QWidget *parent = nullptr);
    ~LocationEditor() override;

    // Map tiles; without a source (the default) the map draws its grid and nothing is fetched.
    void setTileSource(MapTileSource *source);
    // The contacts the search offers (read from the contacts folder at opening).
    void setContacts(const QList<ContactAddress> &contacts) { m_names = contacts; }

    // --- state
    bool hasPin() const { return m_hasPin; }
    double pinLatitude() const { return m_latitude; }
    double pinLongitude() const { return m_longitude; }
    double meters() const { return m_meters; }
    const QString &titleString() const { return m_titleString; }
    bool isProximityEnter() const { return m_isProximityEnter; }
    const QStringList &resultStrings() const { return m_strings; }

    // --- operations
    void loadFavLocations();
    void favPopUpChosen(int index);
    // The add alert's answer: stores the shown place under a unique form of `name`.
    SavedLocations::AddResult addSavedLocation(const QString &name);
    void updateMap(bool keepZoom, double latitude, double longitude);
    void setArriving(bool arriving);
    // Contacts as the user types.
    void searchLocations(const QString &text);
    // Places for the text (Return), after the user agreed once to send it.
    void searchPlaces(const QString &text);
    // Picks the result whose shown string equals `text`; any other text searches places.
    void checkValidLocation(const QString &text);
    void loadAndPressCurrentLocation();
    // Stores the folder the contacts are read from and reads them again.
    void setContactsFolder(const QString &folder);
    void saveLocation();
    void cancel();

    // --- widgets
    QLineEdit *searchField() const { return m_search; }
    QRadioButton *arriveButton() const { return m_arrive; }
    QRadioButton *leaveButton() const { return m_leave; }
    QComboBox *favPopUp() const { return m_favourites; }
    QToolButton *addButton() const { return m_add; }
    QToolButton *moreButton() const { return m_more; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *contactsButton() const { return m_contactsButton; }
    MapView *mapView() const { return m_map; }
    QLabel *messageLabel() const { return m_message; }
    PlaceSearch *placeSearch() const { return m_placeSearch; }

signals:
    void locationSelected(const jv::calstore::Alarm &alarm);
    void cancelled();
    void closeRequested();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    using Result = std::variant<ContactAddress, PlaceResult>;

    void showResults(const QString &query, const QList<PlaceResult> &places);
    void refreshSearchList();
    void askForPlaceSearchAgreement(std::function<void()> then);
    void favAddButtonAction();
    void favMoreButtonAction();
    void showMessage(const QString &text);
    void chooseContactsFolder();
    QString contactsToolTip() const;
    std::optional<SearchRegion> currentRegion() const;

    QList<ContactAddress> m_names;
    QList<Result> m_results;
    QStringList m_strings;
    SavedLocations m_locationLists;

    bool m_hasPin = false;
    double m_latitude = 0;
    double m_longitude = 0;
    double m_meters = 100;
    QString m_titleString = QStringLiteral("-");
    bool m_isProximityEnter = true;
    bool m_hasRegion = false;

    QLineEdit *m_search = nullptr;
    QCompleter *m_completer = nullptr;
    QStringListModel *m_resultsModel = nullptr;
    QRadioButton *m_arrive = nullptr;
    QRadioButton *m_leave = nullptr;
    QComboBox *m_favourites = nullptr;
    QToolButton *m_add = nullptr;
    QToolButton *m_more = nullptr;
    MapView *m_map = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_done = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_contactsButton = nullptr;
    PlaceSearch *m_placeSearch = nullptr;
    // The current position is asked of `CurrentPosition`; an answer to an older request (or
    // one that comes after the panel was hidden) is let go.
    int m_positionRequest = 0;
};

} // namespace jv
