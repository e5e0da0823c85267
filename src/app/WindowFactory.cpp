#include "WindowFactory.h"

#include "AboutWindow.h"
#include "HelpWindow.h"
#include "IntroWindow.h"
#include "StartWindow.h"
#include "WhatsNewWindow.h"

namespace jv {

QWidget *WindowFactory::make(const QString &identifier)
{
    if (identifier == kMainWindow)
        return new StartWindow;
    if (identifier == kIntroWindow)
        return new IntroWindow;
    if (identifier == kAboutWindow)
        return new AboutWindow;
    if (identifier == kWhatsNewWindow)
        return new WhatsNewWindow;
    if (identifier == kHelpWindow)
        return new HelpWindow;
    return nullptr;
}

QStringList WindowFactory::identifiers()
{
    return {kMainWindow, kIntroWindow, kAboutWindow, kWhatsNewWindow, kHelpWindow};
}

} // namespace jv
