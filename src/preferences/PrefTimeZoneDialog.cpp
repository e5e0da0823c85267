// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefTimeZoneDialog.h"

#include "model/JVUser.h"
#include "platform/Clock.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

namespace jv {

// Offers the time zones Qt knows by name, narrows them as the user types, and stores the chosen
// identifier in the user settings. The static rules build, match and parse zone entries; the
// dialog keeps every zone in m_all and the current offer in m_shown. Typing refilters m_shown and
// refills the list, a click or Enter puts an entry into the field, and Done checks the field's
// text before saving it. Rows of a filled list stand in the same order as m_shown, so a row number
// serves as an index into it.
PrefTimeZoneRules::Zone PrefTimeZoneRules::zone(const QByteArray &identifier)
{
    const QTimeZone zone(identifier);
    Zone entry{QString::fromUtf8(identifier), {}};
    // An invalid zone keeps an empty abbreviation, which displayText shows as the bare name. The
    // abbreviation is the one in force now, so it can differ between summer and winter.
    if (zone.isValid())
        entry.abbreviation = zone.abbreviation(Clock::currentDateTime());
    return entry;
}

QList<PrefTimeZoneRules::Zone> PrefTimeZoneRules::allZones()
{
    QList<Zone> zones;
    for (const QByteArray &identifier : QTimeZone::availableTimeZoneIds()) {
        if (QTimeZone(identifier).isValid())
            zones.append(zone(identifier));
    }
    return zones;
}

QString PrefTimeZoneRules::displayText(const Zone &zone)
{
    return zone.abbreviation.isEmpty()
               ? zone.name
               : zone.name + QStringLiteral(" (") + zone.abbreviation + QLatin1Char(')');
}

// Every space-separated word must occur somewhere in the name, in any order and ignoring case:
// "york new" finds "America/New_York". Empty text matches nothing, not everything.
QList<PrefTimeZoneRules::Zone> PrefTimeZoneRules::matchingZones(const QList<Zone> &zones,
                                                                const QString &text)
{
    QList<Zone> matches;
    if (text.isEmpty())
        return matches;
    const QStringList words = text.split(QLatin1Char(' '));
    for (const Zone &zone : zones) {
        const QString name = zone.name.toLower();
        bool all = true;
        for (const QString &word : words) {
            // An empty word (two spaces, or one at an end) is found in no name.
            if (word.isEmpty() || !name.contains(word.toLower())) {
                all = false;
                break;
            }
        }
        if (all)
            matches.append(zone);
    }
    return matches;
}

// The text must be a bare identifier; a display text such as "Europe/Paris (CET)" is not known
// until identifierOf has cut it.
bool PrefTimeZoneRules::isKnown(const QString &text)
{
    return !text.isEmpty() && QTimeZone::isTimeZoneIdAvailable(text.toUtf8()) &&
           QTimeZone::availableTimeZoneIds().contains(text.toUtf8());
}

QString PrefTimeZoneRules::identifierOf(const QString &text)
{
    // Undoes displayText: "Europe/Paris (CET)" is cut at 12 and gives "Europe/Paris". Text without
    // " (" comes back whole.
    const qsizetype cut = text.indexOf(QStringLiteral(" ("));
    return cut < 0 ? text : text.left(cut);
}

PrefTimeZoneDialog::PrefTimeZoneDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrefTimeZoneDialog"));
    setWindowTitle(tr("Time Zone"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("timeZoneComboBox"));
    m_field->setPlaceholderText(tr("Time Zone"));
    // Lets eventFilter see the arrow and Enter keys before the field handles them.
    m_field->installEventFilter(this);
    layout->addWidget(m_field);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("timeZoneList"));
    m_list->hide();
    layout->addWidget(m_list);
    auto *buttons = new QHBoxLayout;
    auto *automatic = new QPushButton(tr("Automatic"), this);
    automatic->setObjectName(QStringLiteral("automaticButton"));
    automatic->setAutoDefault(false);
    auto *done = new QPushButton(tr("Done"), this);
    done->setObjectName(QStringLiteral("saveTimeZoneButton"));
    done->setAutoDefault(false);
    buttons->addWidget(automatic);
    buttons->addStretch();
    buttons->addWidget(done);
    layout->addLayout(buttons);
    layout->addStretch();
    resize(420, 300);
    connect(automatic, &QPushButton::clicked, this, &PrefTimeZoneDialog::automaticButtonAction);
    connect(done, &QPushButton::clicked, this, &PrefTimeZoneDialog::saveTimeZoneButtonAction);
    // textEdited fires only for the user's typing, so the setText calls here don't filter again
    // and reopen the list.
    connect(m_field, &QLineEdit::textEdited, this, &PrefTimeZoneDialog::filterZones);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_field->setText(item->text());
        m_list->hide();
    });

    m_all = PrefTimeZoneRules::allZones();
    // Before the user types, only the current zone is offered.
    m_shown = {PrefTimeZoneRules::zone(QTimeZone::systemTimeZoneId())};
    m_field->setFocus();
}

bool PrefTimeZoneDialog::isExpanded() const
{
    // isHidden tells whether the list itself was hidden, even while the dialog is not yet on
    // screen.
    return !m_list->isHidden();
}

void PrefTimeZoneDialog::showZones()
{
    m_list->clear();
    for (const PrefTimeZoneRules::Zone &zone : std::as_const(m_shown))
        m_list->addItem(PrefTimeZoneRules::displayText(zone));
}

void PrefTimeZoneDialog::filterZones(const QString &text)
{
    m_shown = PrefTimeZoneRules::matchingZones(m_all, text);
    showZones();
    m_list->setVisible(!m_shown.isEmpty());
}

void PrefTimeZoneDialog::completeSelectedZone()
{
    // A complete identifier is left alone. After a click the field holds the display text, which
    // is not known, so Enter replaces it with the plain name.
    if (PrefTimeZoneRules::isKnown(m_field->text()) || m_shown.isEmpty())
        return;
    const int row = m_list->currentRow();
    // With no row selected, currentRow is -1 and the first offered zone is taken.
    const int index = row >= 0 && row < m_shown.size() ? row : 0;
    m_field->setText(m_shown.at(index).name);
    m_list->hide();
}

bool PrefTimeZoneDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            completeSelectedZone();
            // Consuming Enter keeps it from reaching the dialog, so it completes the name and
            // doesn't save.
            return true;
        }
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && isExpanded() && m_list->count() > 0) {
            const int step = key == Qt::Key_Down ? 1 : -1;
            // From no selection (-1) both arrows land on row 0; at either end the selection stays
            // put.
            m_list->setCurrentRow(qBound(0, m_list->currentRow() + step, m_list->count() - 1));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PrefTimeZoneDialog::saveTimeZoneButtonAction()
{
    const QString identifier = PrefTimeZoneRules::identifierOf(m_field->text());
    // An unknown name saves nothing and leaves the dialog open.
    if (!PrefTimeZoneRules::isKnown(identifier))
        return;
    // Stored before the signal, so its receivers read the new zone.
    JVUser::shared().setValue(SettingsKey::v3TimeZone, identifier);
    emit timeZoneChanged();
    accept();
}

void PrefTimeZoneDialog::automaticButtonAction()
{
    // Writes a null string in place of an identifier, whatever the field holds.
    JVUser::shared().setValue(SettingsKey::v3TimeZone, QString());
    emit timeZoneChanged();
    accept();
}

} // namespace jv
