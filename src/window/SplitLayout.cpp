// SPDX-License-Identifier: GPL-3.0-or-later

#include "SplitLayout.h"

#include <QDataStream>

namespace jv {

QList<int> SplitLayout::paneSizes(const QByteArray &state)
{
    // QSplitter's record: a marker, a version, then the sizes.
    constexpr qint32 kSplitterMarker = 0xff;
    QDataStream stream(state);
    qint32 marker = 0;
    qint32 version = 0;
    stream >> marker >> version;
    if (stream.status() != QDataStream::Ok || marker != kSplitterMarker)
        return {};
    QList<int> sizes;
    stream >> sizes;
    if (stream.status() != QDataStream::Ok)
        return {};
    return sizes;
}

} // namespace jv
