// SPDX-License-Identifier: GPL-3.0-or-later

// The bare window bench_floor starts: a QMainWindow with a QListView over a QStringListModel of
// JV_FLOOR_ROWS short texts (10,000 unless set). When the list's first paint with rows begins it
// writes "window painted after X ms: N tasks" on stderr, the line bench_startup waits for in
// the program's output; it runs until SIGTERM ends it.

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QMainWindow>
#include <QPaintEvent>
#include <QStringListModel>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

class PaintedList : public QListView
{
public:
    explicit PaintedList(const QElapsedTimer &sinceStart)
        : m_sinceStart(sinceStart)
    {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Reported as the paint begins, where the program reports its own first paint.
        if (!m_reported && model() && model()->rowCount() > 0) {
            m_reported = true;
            std::fprintf(stderr, "window painted after %lld ms: %d tasks\n",
                         static_cast<long long>(m_sinceStart.elapsed()), model()->rowCount());
            std::fflush(stderr);
        }
        QListView::paintEvent(event);
    }

private:
    const QElapsedTimer &m_sinceStart;
    bool m_reported = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The benchmark ends it with SIGTERM, as it ends the program: a normal exit.
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    QApplication app(argc, argv);
    bool ok = false;
    int rows = qEnvironmentVariableIntValue("JV_FLOOR_ROWS", &ok);
    if (!ok || rows < 1)
        rows = 10000;
    QStringList texts;
    texts.reserve(rows);
    for (int i = 0; i < rows; ++i)
        texts << QStringLiteral("Task %1").arg(i + 1);
    QStringListModel model(texts);
    QMainWindow window;
    auto *list = new PaintedList(sinceStart);
    list->setModel(&model);
    list->setUniformItemSizes(true);
    window.setCentralWidget(list);
    window.resize(1100, 700); // the size of the program's main window on a first start
    window.show();
    return app.exec();
}
