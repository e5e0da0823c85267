#include "WindowFactory.h"

#include "IntroWindow.h"
#include "StartWindow.h"

namespace jv {

QWidget *WindowFactory::make(const QString &identifier)
{
    if (identifier == kMainWindow)
        return new StartWindow;
    if (identifier == kIntroWindow)
        return new IntroWindow;
    return nullptr;
}

QStringList WindowFactory::identifiers()
{
    return {kMainWindow, kIntroWindow, kAboutWindow, kWhatsNewWindow};
}

} // namespace jv
