// A Qt 5 application that embeds the view as a user of the library does: a widget with a line
// edit, a push button and a native child widget whose X window the view draws in. Driven by a test
// through the line protocol of HostSession.h on standard input and output, read in Qt's own loop.
//
//   qt_host thread|render      the view's rendering thread, or CKWGrafel::Render from a timer

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "HostSession.h"
#include "XErrorReport.h"

namespace
{
const int VIEW_WIDTH = 480;
const int VIEW_HEIGHT = 360;
const int FRAME_MILLISECONDS = 16;

/// The view's widget: a window of its own that Qt never paints, as an OpenGL view needs.
class ViewWidget : public QWidget
{
public:
    explicit ViewWidget(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(VIEW_WIDTH, VIEW_HEIGHT);
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {}
};

class QtHost : public ToolkitHost
{
public:
    QtHost()
    {
        _window = new QWidget;
        _window->setWindowTitle("Grafel Qt host");
        auto* layout = new QVBoxLayout(_window);
        _entry = new QLineEdit(_window);
        _button = new QPushButton("Button", _window);
        _view = new ViewWidget(_window);
        layout->addWidget(_entry);
        layout->addWidget(_button);
        layout->addWidget(_view);
        QObject::connect(_button, &QPushButton::clicked, [this] { ++_clicks; });
    }
    ~QtHost() override { delete _window; }

    /// Shows the window and returns the view widget's X window.
    unsigned long Show()
    {
        _window->show();
        _entry->setFocus();
        return static_cast<unsigned long>(_view->winId());
    }
    unsigned long TopLevel() const { return static_cast<unsigned long>(_window->winId()); }
    /// The centre of `widget` in the top-level window.
    void Centre(QWidget* widget, int& x, int& y) const
    {
        const QPoint centre = widget->mapTo(_window, widget->rect().center());
        x = centre.x();
        y = centre.y();
    }
    QWidget* Window() const { return _window; }
    QWidget* Entry() const { return _entry; }
    QWidget* Button() const { return _button; }

    void ViewArea(int& x, int& y, int& width, int& height) override
    {
        if (!_window)
            return;
        const QPoint corner = _view->mapTo(_window, QPoint(0, 0));
        x = corner.x();
        y = corner.y();
        width = _view->width();
        height = _view->height();
    }
    void ResizeViewArea(int width, int height) override
    {
        if (_view)
            _view->setFixedSize(width, height);
    }
    std::string EntryText() override { return _entry ? _entry->text().toStdString() : ""; }
    int ButtonClicks() override { return _clicks; }
    void Sync() override
    {
        QGuiApplication::sync();
        QCoreApplication::processEvents();
    }
    void DestroyWindow() override
    {
        delete _window;
        _window = nullptr;
        _entry = nullptr;
        _button = nullptr;
        _view = nullptr;
    }
    void Quit() override { QCoreApplication::quit(); }

private:
    QWidget* _window = nullptr;
    QLineEdit* _entry = nullptr;
    QPushButton* _button = nullptr;
    ViewWidget* _view = nullptr;
    int _clicks = 0;
};

/// Prints the ready line once the window is shown on the screen.
class ShowWatcher : public QObject
{
public:
    explicit ShowWatcher(std::function<void()> shown) : _shown(std::move(shown)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && _shown)
        {
            // Printed from the loop, after Qt has finished the expose.
            QTimer::singleShot(0, _shown);
            _shown = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> _shown;
};
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The test destroys the window before it deletes the view; the host goes on until "quit".
    application.setQuitOnLastWindowClosed(false);
    FrameMode mode;
    if (argc != 2 || !ParseFrameMode(argv[1], mode))
    {
        std::fprintf(stderr, "usage: qt_host thread|render\n");
        return 2;
    }
    // Qt's own requests go through XCB and report their errors there.
    ReportXErrors(nullptr);

    QtHost toolkit;
    HostSession session(toolkit, mode);
    unsigned long view = 0;
    ShowWatcher watcher([&] {
        int entryX = 0, entryY = 0, buttonX = 0, buttonY = 0;
        toolkit.Centre(toolkit.Entry(), entryX, entryY);
        toolkit.Centre(toolkit.Button(), buttonX, buttonY);
        session.PrintReady(view, toolkit.TopLevel(), entryX, entryY, buttonX, buttonY);
    });
    view = toolkit.Show();
    toolkit.Window()->windowHandle()->installEventFilter(&watcher);
    session.CreateView(view);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char bytes[4096];
        // A command that runs the loop itself (sync) must not read the next commands inside it.
        input.setEnabled(false);
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        const bool open = session.Feed(bytes, count);
        input.setEnabled(open);
        if (!open)
            QCoreApplication::quit();
    });
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, [&] { session.RenderFrame(); });
    frames.start(FRAME_MILLISECONDS);
    return application.exec();
}
