// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "NoticeRequest.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace jv {

// The answers to notices given while the application did not run. The notifier shows the
// notices then; when the user clicks one or presses a button, it adds the answer to
// "noticeanswers.json" in the app-group folder and starts the application, which takes the
// answers once and handles them after its first fetch.
struct NoticeAnswer
{
    NoticeRequest request; // as the notifier kept it, never what the server sent
    QString actionIdentifier;
    QDateTime date;

    bool operator==(const NoticeAnswer &) const = default;
};

class NoticeAnswers
{
public:
    static constexpr const char *kFileName = "noticeanswers.json";

    // Adds `answer` to the answers in `folder`; false when the file cannot be written.
    static bool add(const QString &folder, const NoticeAnswer &answer);
    // The answers in `folder`, in the order they were given, and the file removed, so that
    // every answer is taken once even when two programs ask at the same moment.
    static QList<NoticeAnswer> take(const QString &folder);
};

} // namespace jv
