// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace jv {

// The text of the application's string tables for `text` as key (English), in the context
// "Jorvane"; the text itself when there is no entry.
QString localized(const char *text);

// Whether `needle` occurs in `haystack`, ignoring case by Unicode case folding (no locale). An
// empty needle never occurs.
bool containsIgnoringCase(const QString &haystack, const QString &needle);

// Property-list value equality: numbers by value (true equals 1, 2 equals 2.0), texts by
// content, arrays and dictionaries element by element.
bool valuesEqual(const QVariant &a, const QVariant &b);
bool dictionariesEqual(const QVariantMap &a, const QVariantMap &b);
bool dictionaryArraysEqual(const QList<QVariantMap> &a, const QList<QVariantMap> &b);

} // namespace jv
