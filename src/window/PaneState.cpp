// SPDX-License-Identifier: GPL-3.0-or-later

#include "PaneState.h"

#include "LinkifiedText.h"
#include "MainWindowServices.h"

#include <QLabel>
#include <QUrl>

namespace jv {

// Holds the panes' shared state object and turns labels into clickable link text. The range check
// on a raw value comes before the cast, so a bad stored number gives no pane instead of an invalid
// enum value.
std::optional<PaneState::FocusOnType> PaneState::focusOnFromRaw(int raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<FocusOnType>(raw);
}

PaneState &PaneState::shared()
{
    static PaneState instance;
    return instance;
}

void PaneState::reset()
{
    *this = PaneState();
}

void PaneState::linkifyTextField(QLabel *label, const QFont &font, const QColor &color)
{
    if (!label)
        return;
    // After the first call the label's text is HTML, so the plain text is kept in a property and
    // reused. Code that gives the label new text must update that property too, or the old text
    // returns.
    const QString text = label->property("plainText").isValid()
                             ? label->property("plainText").toString()
                             : label->text();
    label->setProperty("plainText", text);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Must stay off for linkActivated to be emitted.
    label->setOpenExternalLinks(false);
    label->setText(LinkifiedText::html(text));
    // Without this, repeated calls would stack handlers and open a link several times per click.
    // It drops every other connection to this signal as well.
    QObject::disconnect(label, &QLabel::linkActivated, nullptr, nullptr);
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString &link) {
        MainWindowServices::shared().openLink(QUrl(link));
    });
}

} // namespace jv
