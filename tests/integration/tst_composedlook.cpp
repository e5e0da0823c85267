// SPDX-License-Identifier: GPL-3.0-or-later

// How the composed program looks where a user reads it: the real launch (composition root,
// application services, window factory) on a copy of a fixture vdir, under the plain "hicolor"
// icon theme a bare X session has. Every command of the main window, its sidebar, the detail
// editor and the new-task window shows an icon or a text; each of those screens changes between
// the light and the dark theme, and every label's text stands out from what is behind it.

#include "itemstore/ItemStoreTestSupport.h"

#include "app/AppDelegate.h"
#include "app/Appearance.h"
#include "app/MainWindowPaneWidgets.h"
#include "app/NewTaskEntry.h"
#include "editors/NewTaskWindow.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreBridge.h"
#include "platform/Defaults.h"
#include "preferences/PrefAppearancePane.h"
#include "preferences/PrefForm.h"
#include "testmain/FixtureCopy.h"
#include "window/MainWindow.h"
#include "window/MiddlePane.h"
#include "window/SidebarModel.h"
#include "window/SplitView.h"
#include "window/TaskListModel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <cmath>
#include <functional>
#include <map>

using namespace jv;
using namespace jv::test;

namespace {

// WCAG relative luminance and contrast ratio.
double luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool hasVisiblePixel(const QIcon &icon)
{
    if (icon.isNull())
        return false;
    const QImage image =
        icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

QString describe(const QObject *object)
{
    QString text = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty())
        text += QLatin1Char('#') + object->objectName();
    if (const auto *widget = qobject_cast<const QWidget *>(object)) {
        if (!widget->toolTip().isEmpty())
            text += QStringLiteral(" \"%1\"").arg(widget->toolTip());
        else if (!widget->accessibleName().isEmpty())
            text += QStringLiteral(" \"%1\"").arg(widget->accessibleName());
    }
    if (const auto *action = qobject_cast<const QAction *>(object)) {
        text += QStringLiteral(" \"%1\"").arg(action->toolTip());
        for (const QObject *shown : action->associatedObjects())
            text += QStringLiteral(" in ") + QString::fromLatin1(shown->metaObject()->className()) +
                    QLatin1Char('#') + shown->objectName();
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(object))
        text += QStringLiteral(" text=%1 icon=%2").arg(button->text()).arg(button->icon().isNull());
    return text;
}

// An action a user sees as an entry of a menu or a toolbar (a tool button's own action is
// checked as the button; an action of no menu or bar is a key only).
bool inMenuOrBar(const QAction *action)
{
    for (const QObject *shown : action->associatedObjects()) {
        if (qobject_cast<const QMenu *>(shown) || qobject_cast<const QToolBar *>(shown))
            return true;
    }
    return false;
}

// What a button shows: its icon (unless its style shows text only) or its text (unless it
// shows an icon only).
bool buttonShowsSomething(const QAbstractButton *button)
{
    bool iconShown = true, textShown = true;
    if (const auto *tool = qobject_cast<const QToolButton *>(button)) {
        iconShown = tool->toolButtonStyle() != Qt::ToolButtonTextOnly;
        // Without an icon the style draws the text instead.
        textShown = tool->toolButtonStyle() != Qt::ToolButtonIconOnly || tool->icon().isNull();
    }
    return (iconShown && hasVisiblePixel(button->icon())) ||
           (textShown && !button->text().trimmed().isEmpty());
}

// The colour most of a rectangle of IMAGE has: what is behind a label's text.
QRgb backgroundOf(const QImage &image, const QRect &rect)
{
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto &a, const auto &b) { return a.second < b.second; })
        ->first;
}

// The strongest contrast between a pixel of RECT and its background: the core of the glyphs.
double textContrast(const QImage &image, const QRect &rect)
{
    const QRgb background = backgroundOf(image, rect);
    double best = 1.0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            best = std::max(best, contrast(image.pixel(x, y) | 0xff000000u, background));
    return best;
}

} // namespace

class TestComposedLook : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    std::unique_ptr<AppDelegate> m_app;

    MainWindow *window() const { return qobject_cast<MainWindow *>(m_app->mainWindow()); }
    SidebarPaneWidget *sidebar() const
    {
        return qobject_cast<SidebarPaneWidget *>(window()->splitView()->sidebarWidget());
    }
    TaskListPaneWidget *taskList() const
    {
        return dynamic_cast<TaskListPaneWidget *>(window()->splitView()->middlePane()->taskList());
    }

    // The first task of Groceries selected, with its detail in the window.
    void selectTaskWithDetail()
    {
        SidebarPaneWidget *side = sidebar();
        const QList<List> &lists = side->model()->lists();
        for (int row = 0; row < lists.size(); ++row) {
            if (lists.at(row).title == QStringLiteral("Groceries"))
                side->restoreToTarget(row, 0);
        }
        QTRY_VERIFY(JVData::shared().currentList() &&
                    JVData::shared().currentList()->title == QStringLiteral("Groceries"));
        QAbstractItemView *view = taskList()->tableView();
        auto *model = qobject_cast<TaskListModel *>(view->model());
        QTRY_VERIFY(model && model->rowCount() > 0);
        for (int row = 0; row < model->rowCount(); ++row) {
            const JVItem *item = model->item(row);
            if (item && item->isTask) {
                const QModelIndex at = model->index(row, 0);
                view->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
                view->setCurrentIndex(at);
                break;
            }
        }
        QTRY_COMPARE(JVData::shared().viewState().currentSelectedItems().size(), 1);
        Defaults::standard().setBool(QStringLiteral("inWindowTaskDetail"), true);
        window()->splitView()->applyDetailPlacement();
        window()->splitView()->addDetailPane();
        QVERIFY(window()->splitView()->detailWidget());
    }

    // The screens by name, each shown and laid out.
    QWidget *screen(const QString &name)
    {
        if (name == QLatin1String("main window"))
            return window();
        if (name == QLatin1String("sidebar"))
            return window()->splitView()->sidebarWidget();
        if (name == QLatin1String("detail editor"))
            return window()->splitView()->detailWidget();
        if (name == QLatin1String("new-task window")) {
            NewTaskEntry::openNewTaskWindow();
            QWidget *newTask = NewTaskEntry::currentWindow();
            if (newTask && !QTest::qWaitForWindowExposed(newTask))
                return nullptr;
            return newTask;
        }
        return nullptr;
    }

    static void screens()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"main window", "sidebar", "detail editor", "new-task window"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

private slots:
    void initTestCase()
    {
        // A bare X session's icon theme, which lacks most names a program asks for.
        QIcon::setThemeName(QStringLiteral("hicolor"));
        resetProcessState();
        m_fixture.emplace(QStringLiteral("app/vdir"));
        calstore::CalendarStore::Options options;
        options.root = m_fixture->root();
        StoreBridge::setStoreOptions(options);
        Defaults::standard().setInteger(QStringLiteral("themeMac"), 0);

        m_app = std::make_unique<AppDelegate>();
        m_app->willFinishLaunching(nullptr);
        m_app->finishLaunching();
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QTRY_VERIFY_WITH_TIMEOUT(sidebar()->listTitles().contains(QStringLiteral("Groceries")),
                                 10000);
        selectTaskWithDetail();
        QCOMPARE(QIcon::themeName(), QStringLiteral("hicolor"));
    }

    void cleanupTestCase()
    {
        Appearance::sharedInstance().setTheme(0);
        if (m_app)
            m_app->prepareForTermination();
        m_app.reset();
        resetProcessState();
        m_fixture.reset();
    }

    void everyCommandShowsAnIconOrAText_data() { screens(); }
    void everyCommandShowsAnIconOrAText()
    {
        QFETCH(QString, name);
        QWidget *top = screen(name);
        QVERIFY(top);
        QCoreApplication::processEvents();
        QStringList blank;
        for (QAbstractButton *button : top->findChildren<QAbstractButton *>()) {
            // A check box or radio button shows its indicator.
            if (!button->isVisibleTo(top) || qobject_cast<QCheckBox *>(button) ||
                qobject_cast<QRadioButton *>(button))
                continue;
            if (!buttonShowsSomething(button))
                blank << describe(button);
        }
        QList<QAction *> actions = top->findChildren<QAction *>();
        actions += top->actions();
        for (QAction *action : std::as_const(actions)) {
            if (!action->isVisible() || action->isSeparator() ||
                qobject_cast<QWidgetAction *>(action) || !inMenuOrBar(action))
                continue;
            if (action->text().trimmed().isEmpty() && !hasVisiblePixel(action->icon()))
                blank << describe(action);
        }
        QVERIFY2(blank.isEmpty(),
                 qPrintable(QStringLiteral("shows nothing: ") + blank.join(QStringLiteral(", "))));
    }

    void lightAndDarkDifferAndLabelsAreReadable_data() { screens(); }
    void lightAndDarkDifferAndLabelsAreReadable()
    {
        QFETCH(QString, name);
        QWidget *top = screen(name);
        QVERIFY(top);
        std::map<int, QImage> grabs;
        QStringList unreadable;
        for (int theme : {0, 1}) {
            Appearance::sharedInstance().setTheme(theme);
            QCoreApplication::processEvents();
            top = screen(name);
            QVERIFY(top);
            QCoreApplication::processEvents();
            const QImage image = top->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            grabs[theme] = image;
            const qreal ratio = image.devicePixelRatio();
            for (QLabel *label : top->findChildren<QLabel *>()) {
                if (!label->isVisibleTo(top) || label->text().trimmed().isEmpty() ||
                    label->width() < 4 || label->height() < 4)
                    continue;
                const QRect inTop(label->mapTo(top, QPoint(0, 0)), label->size());
                const QRect rect =
                    QRect(inTop.topLeft() * ratio, inTop.size() * ratio).intersected(image.rect());
                if (rect.isEmpty())
                    continue;
                const double ratioFound = textContrast(image, rect);
                if (ratioFound < 3.0)
                    unreadable << QStringLiteral("%1 \"%2\" %3:1 (%4)")
                                      .arg(describe(label), label->text().left(30))
                                      .arg(ratioFound, 0, 'f', 2)
                                      .arg(theme == 1 ? QStringLiteral("dark")
                                                      : QStringLiteral("light"));
            }
        }
        Appearance::sharedInstance().setTheme(0);
        QVERIFY2(grabs[0] != grabs[1], "the light and the dark screen are the same");
        QVERIFY2(unreadable.isEmpty(), qPrintable(QStringLiteral("text below 3:1 contrast: ") +
                                                  unreadable.join(QStringLiteral(", "))));
    }

    // Font Size in the Appearance preferences: the open window's task rows take the new size
    // at once, taller for a larger one, and the first size again gives the first height. The
    // row measured holds a title of several lines, so its height is its text's in any font (a
    // row of one short line keeps the height of its check box while the title fits beside it,
    // which with a font of small line spacing, DejaVu Sans, it does at every size).
    void aFontSizeChangesTheTaskRowsAtOnce()
    {
        const QByteArray title =
            "Flour, caster sugar, cold butter, four eggs, a vanilla pod, the zest of two more "
            "lemons, a pinch of salt, icing sugar for the top and baking paper for the tin";
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/groceries/flour.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\n"
            "UID:5f1c2a12-flour\r\nSUMMARY:" +
                title +
                "\r\nSTATUS:NEEDS-ACTION\r\nDTSTAMP:20261201T090000Z\r\nEND:VTODO\r\n"
                "END:VCALENDAR\r\n"));
        QAbstractItemView *view = taskList()->tableView();
        const auto taskRowHeight = [view, title] {
            auto *model = qobject_cast<TaskListModel *>(view->model());
            for (int row = 0; model && row < model->rowCount(); ++row) {
                const JVItem *item = model->item(row);
                if (item && item->title == QString::fromLatin1(title))
                    return view->visualRect(model->index(row, 0)).height();
            }
            return -1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(taskRowHeight() > 0, 60000);
        const int before = taskRowHeight();
        QVERIFY(before > 0);
        PrefAppearancePane pane(JVData::shared().viewState());
        auto *font =
            qobject_cast<QComboBox *>(pane.form()->control(QStringLiteral("fontSizeButton")));
        QVERIFY(font);
        const int first = font->currentIndex();
        QVERIFY(first != 3);
        const auto choose = [font](int index) {
            font->setCurrentIndex(index);
            emit font->activated(index);
        };
        choose(3); // Large+
        QTRY_VERIFY2(taskRowHeight() > before, qPrintable(QString::number(taskRowHeight())));
        choose(first);
        QTRY_COMPARE(taskRowHeight(), before);
    }
};

JV_TEST_MAIN(TestComposedLook)
#include "tst_composedlook.moc"
