// SPDX-License-Identifier: GPL-3.0-or-later

#include "Mnemonics.h"

#include <algorithm>
#include <array>
#include <numeric>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace jv::Mnemonics {

namespace {

// The positions of the letters of a text, in three ranks: the first letter of the first word,
// the first letters of the other words, the other letters. An "&&" is no letter.
std::array<QList<qsizetype>, 3> candidates(const QString &text)
{
    std::array<QList<qsizetype>, 3> ranks;
    bool firstWord = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (!text.at(i).isLetterOrNumber())
            continue;
        const bool start = i == 0 || !text.at(i - 1).isLetterOrNumber();
        if (start && firstWord) {
            ranks[0].append(i);
            firstWord = false;
        } else {
            ranks[start ? 1 : 2].append(i);
        }
    }
    return ranks;
}

bool giveAt(QString &text, const QList<qsizetype> &positions, QSet<QChar> &used)
{
    for (const qsizetype at : positions) {
        const QChar letter = text.at(at).toLower();
        if (used.contains(letter))
            continue;
        used.insert(letter);
        text.insert(at, QLatin1Char('&'));
        return true;
    }
    return false;
}

} // namespace

std::optional<QChar> of(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return std::nullopt;
}

QString with(const QString &text, QSet<QChar> &used)
{
    if (const std::optional<QChar> own = of(text)) {
        used.insert(*own);
        return text;
    }
    QString result = text;
    const auto ranks = candidates(text);
    for (const QList<qsizetype> &rank : ranks) {
        if (giveAt(result, rank, used))
            break;
    }
    return result;
}

QStringList assigned(const QStringList &texts)
{
    QStringList result = texts;
    QSet<QChar> used;
    QList<bool> done(texts.size(), false);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (const std::optional<QChar> own = of(texts.at(i))) {
            used.insert(*own);
            done[i] = true;
        } else if (texts.at(i).isEmpty()) {
            done[i] = true;
        }
    }
    // Rank by rank over every entry, so that a first word's letter goes to the entry it starts
    // before any other entry takes it from further inside its text; of the entries whose first
    // words start alike, the one of fewer words goes first ("Add" before "Add More", which
    // has "More" left).
    QList<qsizetype> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&texts](qsizetype a, qsizetype b) {
        return candidates(texts.at(a))[1].size() < candidates(texts.at(b))[1].size();
    });
    for (int rank = 0; rank < 3; ++rank) {
        for (const qsizetype i : std::as_const(order)) {
            if (done.at(i))
                continue;
            QString text = texts.at(i);
            if (giveAt(text, candidates(texts.at(i))[size_t(rank)], used)) {
                result[i] = text;
                done[i] = true;
            }
        }
    }
    return result;
}

QString escaped(const QString &name)
{
    QString text = name;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString plain(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        result.append(text.at(i));
    }
    return result;
}

void give(QMenu *menu)
{
    if (!menu)
        return;
    QList<QAction *> entries;
    QList<QAction *> hidden;
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        if (!action->isVisible()) {
            hidden << action;
            continue;
        }
        entries << action;
        texts << action->text();
    }
    const QStringList given = assigned(texts);
    QSet<QChar> used;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (given.at(i) != texts.at(i))
            entries.at(i)->setText(given.at(i));
        if (const std::optional<QChar> letter = of(given.at(i)))
            used.insert(*letter);
    }
    // A hidden entry takes a letter the shown ones left, for the time it shows.
    for (QAction *action : std::as_const(hidden)) {
        if (const std::optional<QChar> letter = of(action->text()))
            used.insert(*letter);
    }
    for (QAction *action : std::as_const(hidden)) {
        const QString text = with(action->text(), used);
        if (text != action->text())
            action->setText(text);
    }
}

void keepGiven(QMenu *menu)
{
    if (!menu || menu->property("jvMnemonicsKept").toBool())
        return;
    menu->setProperty("jvMnemonicsKept", true);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        give(menu);
        for (QAction *action : menu->actions())
            keepGiven(action->menu());
    });
}

void giveButtons(QWidget *dialog)
{
    if (!dialog)
        return;
    QList<QAbstractButton *> buttons;
    QStringList texts;
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        // Push buttons, check boxes and radio buttons with a text; tool buttons show symbols
        // and values, and buttons of another window are that window's.
        const bool kind = qobject_cast<QPushButton *>(button) ||
                          qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
        if (!kind || button->text().isEmpty() || button->window() != dialog->window())
            continue;
        buttons << button;
        texts << button->text();
    }
    const QStringList given = assigned(texts);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (given.at(i) != texts.at(i))
            buttons.at(i)->setText(given.at(i));
    }
}

namespace {

// Gives every dialog's buttons their mnemonics as it is shown.
class DialogButtonMnemonics : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (dialog && dialog->isWindow())
                giveButtons(dialog);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void giveDialogButtons(QCoreApplication *application)
{
    if (!application || application->property("jvDialogButtonMnemonics").toBool())
        return;
    application->setProperty("jvDialogButtonMnemonics", true);
    application->installEventFilter(new DialogButtonMnemonics(application));
}

} // namespace jv::Mnemonics
