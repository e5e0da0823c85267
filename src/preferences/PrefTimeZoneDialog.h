// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace jv {

// The time zones the sheet searches: every IANA identifier Qt knows, with its abbreviation at
// the moment they are listed.
namespace PrefTimeZoneRules {
struct Zone
{
    QString name;
    QString abbreviation; // empty when the zone has none
};
QList<Zone> allZones();
Zone zone(const QByteArray &identifier);
// "Europe/Paris (CET)", or the name alone.
QString displayText(const Zone &zone);
// The zones whose name holds every word of the text (split at each single space, lower case,
// plain substring); an empty word matches nothing, an empty text gives nothing.
QList<Zone> matchingZones(const QList<Zone> &zones, const QString &text);
// Whether the text is a known identifier, exactly.
bool isKnown(const QString &text);
// The text Done takes: the part before " (".
QString identifierOf(const QString &text);
} // namespace PrefTimeZoneRules

// The time-zone sheet: type part of a zone's identifier, pick it (Return fills in the selected
// match, else the first), Done stores a known identifier in "v3TimeZone"; "Automatic" stores the
// empty text. Nothing applies the stored zone.
class PrefTimeZoneDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrefTimeZoneDialog(QWidget *parent = nullptr);

    QLineEdit *timeZoneComboBox() const { return m_field; }
    QListWidget *zoneList() const { return m_list; }
    bool isExpanded() const;
    const QList<PrefTimeZoneRules::Zone> &listsArray() const { return m_shown; }

    void filterZones(const QString &text);
    void completeSelectedZone();
    void saveTimeZoneButtonAction();
    void automaticButtonAction();

signals:
    void timeZoneChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showZones();

    QLineEdit *m_field;
    QListWidget *m_list;
    QList<PrefTimeZoneRules::Zone> m_all;
    QList<PrefTimeZoneRules::Zone> m_shown;
};

} // namespace jv
