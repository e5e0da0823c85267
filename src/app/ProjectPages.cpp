// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProjectPages.h"

#ifndef JV_SUPPORT_PAGE
// A build that defines one of these macros must give it as a quoted string literal: QStringLiteral
// below makes a UTF-16 literal of it at compile time, and a bare word would not compile. The empty
// fallback keeps that form.
#define JV_SUPPORT_PAGE ""
#endif
#ifndef JV_FORUM_PAGE
#define JV_FORUM_PAGE ""
#endif
#ifndef JV_VIDEO_PAGE
#define JV_VIDEO_PAGE ""
#endif
#ifndef JV_REVIEW_PAGE
#define JV_REVIEW_PAGE ""
#endif
#ifndef JV_WEBSITE
#define JV_WEBSITE ""
#endif
#ifndef JV_SUPPORT_ADDRESS
#define JV_SUPPORT_ADDRESS ""
#endif

namespace jv::ProjectPages {

QString support()
{
    return QStringLiteral(JV_SUPPORT_PAGE);
}

QString forum()
{
    return QStringLiteral(JV_FORUM_PAGE);
}

QString videos()
{
    return QStringLiteral(JV_VIDEO_PAGE);
}

QString review()
{
    return QStringLiteral(JV_REVIEW_PAGE);
}

QString website()
{
    return QStringLiteral(JV_WEBSITE);
}

QString supportAddress()
{
    return QStringLiteral(JV_SUPPORT_ADDRESS);
}

} // namespace jv::ProjectPages
