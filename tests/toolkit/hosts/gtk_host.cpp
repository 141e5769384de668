// A GTK 3 application that embeds the view as a user of the library does: a window with an entry,
// a button and a drawing area whose X window the view draws in. Driven by a test through the line
// protocol of HostSession.h on standard input and output, read in GTK's own main loop.
//
//   gtk_host thread|render      the view's rendering thread, or CKWGrafel::Render from a timer

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "HostSession.h"
#include "XErrorReport.h"

namespace
{
const int VIEW_WIDTH = 480;
const int VIEW_HEIGHT = 360;
const unsigned FRAME_MILLISECONDS = 16;

class GtkHost : public ToolkitHost
{
public:
    GtkHost()
    {
        _window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(_window), "Grafel GTK host");
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
        _entry = gtk_entry_new();
        _button = gtk_button_new_with_label("Button");
        _area = gtk_drawing_area_new();
        gtk_widget_set_size_request(_area, VIEW_WIDTH, VIEW_HEIGHT);
        // The view draws there; GTK must not paint over it.
        gtk_widget_set_app_paintable(_area, TRUE);
        gtk_box_pack_start(GTK_BOX(box), _entry, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), _button, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), _area, TRUE, TRUE, 0);
        gtk_container_add(GTK_CONTAINER(_window), box);
        g_signal_connect(_button, "clicked", G_CALLBACK(&GtkHost::OnClicked), this);
        g_signal_connect(_window, "delete-event", G_CALLBACK(&GtkHost::OnDelete), this);
    }

    /// Shows the window and returns the drawing area's X window, made native for the view.
    unsigned long Show()
    {
        gtk_widget_show_all(_window);
        gtk_widget_grab_focus(_entry);
        GdkWindow* window = gtk_widget_get_window(_area);
        gdk_window_ensure_native(window);
        return gdk_x11_window_get_xid(window);
    }

    unsigned long TopLevel() const { return gdk_x11_window_get_xid(gtk_widget_get_window(_window)); }

    /// The centre of `widget` in the top-level window.
    void Centre(GtkWidget* widget, int& x, int& y)
    {
        gtk_widget_translate_coordinates(widget, _window, gtk_widget_get_allocated_width(widget) / 2,
                                         gtk_widget_get_allocated_height(widget) / 2, &x, &y);
    }
    GtkWidget* Window() const { return _window; }
    GtkWidget* Entry() const { return _entry; }
    GtkWidget* Button() const { return _button; }

    void ViewArea(int& x, int& y, int& width, int& height) override
    {
        if (!_window)
            return;
        gtk_widget_translate_coordinates(_area, _window, 0, 0, &x, &y);
        width = gtk_widget_get_allocated_width(_area);
        height = gtk_widget_get_allocated_height(_area);
    }
    void ResizeViewArea(int width, int height) override
    {
        if (_area)
            gtk_widget_set_size_request(_area, width, height);
    }
    std::string EntryText() override { return _entry ? gtk_entry_get_text(GTK_ENTRY(_entry)) : ""; }
    int ButtonClicks() override { return _clicks; }
    void Sync() override
    {
        gdk_display_sync(gdk_display_get_default());
        while (gtk_events_pending())
            gtk_main_iteration_do(FALSE);
    }
    void DestroyWindow() override
    {
        if (!_window)
            return;
        gtk_widget_destroy(_window);
        _window = _entry = _button = _area = nullptr;
    }
    void Quit() override { gtk_main_quit(); }

private:
    static void OnClicked(GtkButton*, GtkHost* host) { ++host->_clicks; }
    static gboolean OnDelete(GtkWidget*, GdkEvent*, GtkHost* host)
    {
        host->Quit();
        return TRUE;
    }

    GtkWidget* _window = nullptr;
    GtkWidget* _entry = nullptr;
    GtkWidget* _button = nullptr;
    GtkWidget* _area = nullptr;
    int _clicks = 0;
};

struct Host
{
    GtkHost toolkit;
    HostSession* session = nullptr;
    unsigned long view = 0;
    bool announced = false;
};

gboolean ReadCommands(GIOChannel*, GIOCondition, gpointer data)
{
    auto* host = static_cast<Host*>(data);
    char bytes[4096];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (!host->session->Feed(bytes, count))
    {
        // The test is gone: so is the reason to run.
        host->toolkit.Quit();
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

gboolean DrawFrame(gpointer data)
{
    static_cast<Host*>(data)->session->RenderFrame();
    return G_SOURCE_CONTINUE;
}

gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* host = static_cast<Host*>(data);
    if (host->announced)
        return FALSE;
    host->announced = true;
    int entryX = 0, entryY = 0, buttonX = 0, buttonY = 0;
    host->toolkit.Centre(host->toolkit.Entry(), entryX, entryY);
    host->toolkit.Centre(host->toolkit.Button(), buttonX, buttonY);
    host->session->PrintReady(host->view, host->toolkit.TopLevel(), entryX, entryY, buttonX, buttonY);
    return FALSE;
}
} // namespace

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    FrameMode mode;
    if (argc != 2 || !ParseFrameMode(argv[1], mode))
    {
        std::fprintf(stderr, "usage: gtk_host thread|render\n");
        return 2;
    }
    ReportXErrors(gdk_x11_display_get_xdisplay(gdk_display_get_default()));

    Host host;
    HostSession session(host.toolkit, mode);
    host.session = &session;
    g_signal_connect(host.toolkit.Window(), "map-event", G_CALLBACK(&OnMapped), &host);
    host.view = host.toolkit.Show();
    session.CreateView(host.view);

    GIOChannel* input = g_io_channel_unix_new(STDIN_FILENO);
    g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), &ReadCommands, &host);
    g_io_channel_unref(input);
    g_timeout_add(FRAME_MILLISECONDS, &DrawFrame, &host);
    gtk_main();
    return 0;
}
