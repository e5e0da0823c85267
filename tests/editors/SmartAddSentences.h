// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Sentences as people type them into a new task's title, with the default Smart Add rules of
// their language, on Tuesday 15 December 2026 at 10:30 and without a default due time: the
// title left, the due day and time, and the repeat. The words that go with a day or a time
// ("on", "at", "every", "am", "um", "Uhr", "le", "à", "prochain") go with it; the keyboard's
// apostrophe is the typographic one. The "smartadd" link (tst_smartaddmatch) and the new-task
// window (tst_newtasksheet) read them alike.

#include <QDateTime>
#include <QString>
#include <QTest>

namespace jv::test {

inline QDateTime sentenceNow()
{
    return QDateTime(QDate(2026, 12, 15), QTime(10, 30));
}

// Adds the columns locale, sentence, title, date ("yyyy-MM-dd" or "-"), time ("HH:mm" or "-")
// and repeat ("weekly" or "-"), one row per sentence, each row's name prefixed with `prefix`.
inline void addSmartAddSentenceRows(const char *prefix = "")
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("repeat");
    const auto row = [prefix](const char *locale, const char *sentence, const char *title,
                              const char *date, const char *time, const char *repeat = "-") {
        QTest::addRow("%s%s: %s", prefix, locale, sentence)
            << QString::fromLatin1(locale) << QString::fromUtf8(sentence)
            << QString::fromUtf8(title) << QString::fromLatin1(date) << QString::fromLatin1(time)
            << QString::fromLatin1(repeat);
    };
    row("en_GB", "Team sync on friday", "Team sync", "2026-12-18", "-");
    row("en_GB", "Lunch with Ann at noon", "Lunch with Ann", "2026-12-15", "12:00");
    row("en_GB", "every monday water plants", "water plants", "2026-12-21", "-", "weekly");
    row("en_GB", "every friday at 5pm review the week", "review the week", "2026-12-18", "17:00",
        "weekly");
    row("en_GB", "Call mom tomorrow at 9:30", "Call mom", "2026-12-16", "09:30");
    row("en_GB", "Dentist 12 march", "Dentist", "2027-03-12", "-");
    row("en_GB", "Pay rent on 3 january", "Pay rent", "2027-01-03", "-");
    row("en_GB", "Flight on 20 dec at 7:45", "Flight", "2026-12-20", "07:45");
    row("en_GB", "Pay taxes 1 apr", "Pay taxes", "2027-04-01", "-");
    row("en_GB", "Submit report next friday", "Submit report", "2026-12-18", "-");
    row("en_GB", "Call Bob this thursday", "Call Bob", "2026-12-17", "-");
    row("en_GB", "Standup at 9 am on monday", "Standup", "2026-12-21", "09:00");
    row("en_GB", "Review 12/24 at 14:00", "Review", "2026-12-24", "14:00");
    row("en_GB", "Gym today at 6pm", "Gym", "2026-12-15", "18:00");
    row("en_GB", "Plan the trip next week", "Plan the trip", "2026-12-22", "-");
    row("en_GB", "Sleep on it", "Sleep on it", "-", "-");
    row("en_GB", "Meet at the station", "Meet at the station", "-", "-");
    row("en_GB", "Order 3 books", "Order 3 books", "-", "-");
    row("en_GB", "Write for 2h today", "Write for 2h", "2026-12-15", "-");
    row("en_GB", "Call the bank tomorrow at noon", "Call the bank", "2026-12-16", "12:00");
    // Several words of different rules in one sentence: a priority, a day and a tag.
    row("en_GB", "!! Call Ann tomorrow #home", "Call Ann", "2026-12-16", "-");
    row("en_GB", "!!! Fix the roof on friday at 5pm #house", "Fix the roof", "2026-12-18", "17:00");
    row("en_GB", "Dentist March 12", "Dentist", "2027-03-12", "-");
    row("en_GB", "Pay rent on January 3 at 9am", "Pay rent", "2027-01-03", "09:00");
    row("en_US", "Dentist March 12", "Dentist", "2027-03-12", "-");
    row("de_DE", "Meeting am Freitag um 9 Uhr", "Meeting", "2026-12-18", "09:00");
    row("de_DE", "Arzt am Mittwoch um 8 Uhr", "Arzt", "2026-12-16", "08:00");
    row("de_DE", "Zahnarzt am 3. März", "Zahnarzt", "2027-03-03", "-");
    row("de_DE", "Geburtstag 24. Dezember", "Geburtstag", "2026-12-24", "-");
    row("de_DE", "Bericht morgen um 14:30", "Bericht", "2026-12-16", "14:30");
    row("de_DE", "Einkaufen heute 18 Uhr", "Einkaufen", "2026-12-15", "18:00");
    row("de_DE", "Sport 9:30 Uhr", "Sport", "2026-12-15", "09:30");
    row("de_DE", "jeden Montag Blumen gießen", "Blumen gießen", "2026-12-21", "-", "weekly");
    row("de_DE", "Anruf nächsten Samstag", "Anruf", "2026-12-19", "-");
    row("de_DE", "Training übermorgen um 7:15", "Training", "2026-12-17", "07:15");
    row("de_DE", "Urlaub nächste Woche", "Urlaub", "2026-12-22", "-");
    row("de_DE", "Ich bin am Bahnhof", "Ich bin am Bahnhof", "-", "-");
    row("de_DE", "Essen mit Ute mittags", "Essen mit Ute", "2026-12-15", "12:00");
    row("de_DE", "Bank anrufen morgen mittags", "Bank anrufen", "2026-12-16", "12:00");
    row("de_DE", "Neun Uhr ist gut", "Neun Uhr ist gut", "-", "-");
    row("fr_FR", "Courses samedi prochain", "Courses", "2026-12-19", "-");
    row("fr_FR", "Rendez-vous mardi prochain à 10h15", "Rendez-vous", "2026-12-22", "10:15");
    row("fr_FR", "Réunion aujourd'hui à 9h", "Réunion", "2026-12-15", "09:00");
    row("fr_FR", "Réunion aujourd\u2019hui à 9h", "Réunion", "2026-12-15", "09:00");
    row("fr_FR", "Dentiste le 12 mars", "Dentiste", "2027-03-12", "-");
    row("fr_FR", "Anniversaire 3 janvier", "Anniversaire", "2027-01-03", "-");
    row("fr_FR", "Appeler Paul demain à 14h30", "Appeler Paul", "2026-12-16", "14:30");
    row("fr_FR", "Rapport vendredi à 17h", "Rapport", "2026-12-18", "17:00");
    row("fr_FR", "Dîner le samedi à 20h", "Dîner", "2026-12-19", "20:00");
    row("fr_FR", "chaque lundi arroser les plantes", "arroser les plantes", "2026-12-21", "-",
        "weekly");
    row("fr_FR", "Sport après-demain 7:30", "Sport", "2026-12-17", "07:30");
    row("fr_FR", "Vacances la semaine prochaine", "Vacances", "2026-12-22", "-");
    row("fr_FR", "Lire le journal", "Lire le journal", "-", "-");
    row("fr_FR", "Déjeuner avec Anne à midi", "Déjeuner avec Anne", "2026-12-15", "12:00");
    row("fr_FR", "Appeler la banque demain à midi", "Appeler la banque", "2026-12-16", "12:00");
}

} // namespace jv::test
