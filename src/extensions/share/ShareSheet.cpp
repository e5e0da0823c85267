// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShareSheet.h"

#include "extensions/share/ShareLists.h"
#include "extensions/share/ShareReminder.h"
#include "platform/Clock.h"
#include "platform/calstore/CalendarStore.h"
#include "platform/plaintext/PlainTextLabels.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

namespace {

// Shows the share sheet and turns what the user does into a saved reminder and an outcome. The
// constructor builds the widgets, loads the lists if the store grants access, and then fills the
// pop-up, whose rows keep the order of m_lists; send() relies on that to get from a row to its
// calendar. send() builds a fresh reminder on each press, so it can be repeated after a failure.
// m_saveFailed remembers such a failure, so that giving up afterwards ends differently from a
// plain cancel.
const QColor kBandColor(39, 69, 95);

// The pop-up's mark of a list: a filled circle in the list's colour (black without one).
QIcon listMark(const calstore::Calendar &list)
{
    QColor color(Qt::black);
    // Black remains both when the list has no colour and when its stored string does not parse as
    // one.
    if (list.color) {
        const QColor stored = QColor::fromString(*list.color);
        if (stored.isValid())
            color = stored;
    }
    QPixmap pixmap(12, 12);
    // A new pixmap has undefined content, so it is cleared before the circle is drawn; the corners
    // stay transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    return QIcon(pixmap);
}

} // namespace

TopBackgroundView::TopBackgroundView(QWidget *parent)
    : QWidget(parent)
{
    // The fixed vertical policy holds the band at the 8 pixels of sizeHint(), while its width
    // follows the sheet.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TopBackgroundView::sizeHint() const
{
    return {360, 8};
}

void TopBackgroundView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBandColor);
}

// The store and the suite are kept by reference and must outlive the sheet; the shared input is
// copied.
ShareSheet::ShareSheet(const ShareInput &shared, calstore::CalendarStore &store,
                       const Defaults &suite, QWidget *parent)
    : QDialog(parent)
    , m_shared(shared)
    , m_store(store)
    , m_suite(suite)
{
    // The shared title, text and address are another program's: every label shows them as
    // they are.
    PlainTextLabels::install();
    setWindowTitle(tr("Add to Jorvane"));
    setObjectName(QStringLiteral("shareSheet"));

    auto *outer = new QVBoxLayout(this);
    // Without outer margins the band reaches the edges of the sheet; the body below sets its own.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new TopBackgroundView(this));

    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_titleField = new QLineEdit(shared.title, body);
    m_titleField->setObjectName(QStringLiteral("titleField"));
    m_titleField->setPlaceholderText(tr("(No Title)"));
    form->addRow(tr("Title:"), m_titleField);

    m_urlLabel = new QLabel(body);
    m_urlLabel->setObjectName(QStringLiteral("urlLabel"));
    m_urlLabel->setTextFormat(Qt::PlainText);
    m_urlLabel->setWordWrap(true);
    m_urlLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // What the notes will hold: the selected text and the address.
    QStringList shown;
    // The cut at 2000 characters is for display only: send() builds the notes from the full text
    // in m_shared.
    if (!shared.text.isEmpty())
        shown << shared.text.left(2000);
    if (!shared.url.isEmpty())
        shown << shared.url;
    m_urlLabel->setText(shown.join(u'\n'));
    m_urlLabel->setHidden(shown.isEmpty());
    QPalette dim = m_urlLabel->palette();
    dim.setColor(QPalette::WindowText, dim.color(QPalette::PlaceholderText));
    m_urlLabel->setPalette(dim);
    form->addRow(m_urlLabel);

    m_listPopUp = new QComboBox(body);
    m_listPopUp->setObjectName(QStringLiteral("listPopUp"));
    m_listPopUp->setFocusPolicy(Qt::StrongFocus);
    m_listPopUp->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    form->addRow(tr("List:"), m_listPopUp);
    column->addLayout(form);

    m_errorLabel = new QLabel(body);
    m_errorLabel->setObjectName(QStringLiteral("errorLabel"));
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setWordWrap(true);
    QPalette warning = m_errorLabel->palette();
    warning.setColor(QPalette::WindowText, QColor(0xc0, 0x1c, 0x28));
    m_errorLabel->setPalette(warning);
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancelButton = new QPushButton(tr("Cancel"), body);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_addButton = new QPushButton(tr("Add"), body);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    // As the default button, Add is also pressed by Enter in the title field.
    m_addButton->setDefault(true);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_addButton);
    column->addLayout(buttons);
    outer->addWidget(body);

    connect(m_addButton, &QPushButton::clicked, this, &ShareSheet::send);
    connect(m_cancelButton, &QPushButton::clicked, this, &ShareSheet::cancel);

    const bool granted = store.authorizationStatus(calstore::EntityType::Reminder) ==
                         calstore::AuthorizationStatus::Authorized;
    // Without access m_lists stays empty, so no default index is found and the pop-up is disabled.
    // The store's reason is shown further down.
    if (granted)
        m_lists = ShareLists::offeredLists(store.calendars(calstore::EntityType::Reminder), suite);
    reloadListPopUp(ShareLists::defaultListIndex(m_lists, suite));
    if (!granted) {
        m_errorLabel->setText(store.accessError());
        m_errorLabel->show();
    }
    // Comes last so that the height hint takes in all the rows, including a visible error message.
    resize(420, sizeHint().height());
}

void ShareSheet::reloadListPopUp(std::optional<qsizetype> selected)
{
    m_listPopUp->clear();
    for (qsizetype i = 0; i < m_lists.size(); ++i)
        m_listPopUp->addItem(listMark(m_lists.at(i)), m_lists.at(i).title, int(i));
    // An index of -1 selects no row. The explicit call is needed because a combo box selects its
    // first row by itself when items are added.
    m_listPopUp->setCurrentIndex(selected ? int(*selected) : -1);
    m_listPopUp->setEnabled(!m_lists.isEmpty());
}

void ShareSheet::send()
{
    const int index = m_listPopUp->currentIndex();
    // With no row selected the index is -1 and the identifier stays empty; save() then refuses the
    // reminder, and its message appears in the sheet.
    const QString calendar =
        index >= 0 && index < m_lists.size() ? m_lists.at(index).calendarIdentifier : QString();
    calstore::Reminder reminder = ShareReminder::make(m_titleField->text(), m_shared, calendar,
                                                      m_suite, Clock::currentDateTime());
    const calstore::StoreResult result = ShareReminder::save(m_store, reminder);
    if (!result.ok()) {
        // The share is not lost: the sheet stays with the reason until the user tries again
        // or gives up.
        m_saveFailed = true;
        m_errorLabel->setText(tr("The task was not saved: %1").arg(result.description));
        m_errorLabel->show();
        return;
    }
    // Read after save(), which takes the reminder by reference. An earlier failure no longer
    // matters here: m_saveFailed stays set, but the outcome becomes Added.
    m_addedIdentifier = reminder.calendarItemIdentifier;
    m_outcome = Added;
    // The result code is the outcome's number, not QDialog's own meaning: Added is 0, the same as
    // QDialog::Rejected, so accepted() is not emitted. Callers should read outcome().
    done(Added);
}

void ShareSheet::cancel()
{
    m_outcome = m_saveFailed ? NotSaved : Cancelled;
    done(m_outcome);
}

void ShareSheet::reject()
{
    // QDialog's own reject() would finish with code 0, the number of Added, and leave m_outcome
    // unset for a failed save.
    cancel();
}

void ShareSheet::closeEvent(QCloseEvent *event)
{
    // Added is left alone, so a close event after a successful save does not turn it into a
    // cancel. Otherwise the same choice as in cancel() is made.
    if (m_outcome != Added)
        m_outcome = m_saveFailed ? NotSaved : Cancelled;
    QDialog::closeEvent(event);
}

} // namespace jv
