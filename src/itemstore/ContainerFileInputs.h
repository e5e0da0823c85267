// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace jv {

// What the container files were last built from, kept beside them (".inputs"): a digest of
// everything their content follows from, and the stamp of each file as that build left it.
// A save whose inputs have the same digest, while every file still has its recorded stamp,
// would build the same bytes again: it builds nothing. Any doubt builds as before: no record,
// one that is damaged or of another version, another digest, a file missing or replaced
// since (another program, a write that was cut short).
namespace ContainerFileInputs {

inline const QString kFileName = QStringLiteral(".inputs");

// Bump when what the files hold for the same inputs changes (their layout, a new file), or
// how the digest is made (2: long item arrays hashed in parts).
inline constexpr quint32 kVersion = 2;

// Gathers the inputs' digest; what is added is told apart by its size, so that two inputs
// never run into one another.
class Digest
{
public:
    Digest();
    void add(qint64 value);
    void add(const QString &text);
    // Each item's fields, in order.
    void add(const JVItem &item);
    void add(const ItemArray &items);
    void add(const QList<qsizetype> &positions);
    QByteArray result();

private:
    void append(const char *data, qsizetype size);
    void flushIfFull();

    QCryptographicHash m_hash;
    // Taken into the hash in large pieces: tens of thousands of small ones cost far more.
    QByteArray m_pending;
};

// Whether the files `names` in `folder` are what a build from `inputs` makes: the record says
// so and every file has the stamp it recorded. A damaged record is logged.
bool standFor(const QString &folder, const QByteArray &inputs, const QStringList &names);

// Records that the files in `stamps`, with those stamps, were built from `inputs`; the error
// text when the record could not be written (the next save then builds again).
std::optional<QString> record(const QString &folder, const QByteArray &inputs,
                              const QList<std::pair<QString, FileStamp>> &stamps);

} // namespace ContainerFileInputs
} // namespace jv
