#include "bench/child/probe.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <xcb/xcb.h>

#include "bench/child/frames.h"
#include "bench/child/heap.h"
#include "testsupport/tablecells.h"
#include "testsupport/toplevel.h"

namespace {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC, the harness's clock too

void saySize(const char* name, QSize size)
{
    std::printf("%s %dx%d\n", name, size.width(), size.height());
}

// Null on any platform but X.
xcb_connection_t* xConnection()
{
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        return x11->connection();
    return nullptr;
}

xcb_keycode_t keycodeOf(xcb_connection_t* c, xcb_keysym_t symbol)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
    xcb_keycode_t found = 0;
    if (map) {
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map);
        for (int k = 0; k < count && !found; ++k)
            if (symbols[k * map->keysyms_per_keycode] == symbol)
                found = static_cast<xcb_keycode_t>(setup->min_keycode + k);
        std::free(map);
    }
    return found;
}

// The X key symbol of the unshifted key that gives this Qt key: a letter's
// is its small letter, a digit's its character.
xcb_keysym_t keysymOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Return: return 0xff0d;
    case Qt::Key_Backspace: return 0xff08;
    case Qt::Key_Escape: return 0xff1b;
    default: break;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<xcb_keysym_t>('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<xcb_keysym_t>(key);
    return 0;
}

std::uint16_t xModifiers(Qt::KeyboardModifiers modifiers)
{
    std::uint16_t state = 0;
    if (modifiers & Qt::AltModifier)
        state |= XCB_MOD_MASK_1;
    if (modifiers & Qt::ControlModifier)
        state |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::ShiftModifier)
        state |= XCB_MOD_MASK_SHIFT;
    return state;
}

}  // namespace

void say(const char* name, double value)
{
    std::printf("%s %.6f\n", name, value);
}

int failed(const char* what)
{
    std::fprintf(stderr, "probe: %s\n", what);
    return 1;
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A frame Qt has flushed may still sit in the connection's buffer or the
// server's queue; a round trip returns once the server has handled
// everything sent before it, so the frame is then on the screen.
void syncWithDisplay()
{
    if (xcb_connection_t* c = xConnection())
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool showPainted(QWidget& window)
{
    PaintWatch watch(&window);
    window.show();
    if (!watch.wait())
        return false;
    syncWithDisplay();
    return true;
}

bool triggerPainted(QWidget& mainWindow, const char* command, const char* windowName)
{
    auto* action = mainWindow.findChild<QAction*>(command);
    if (!action)
        return false;
    PaintWatch watch{QString::fromLatin1(windowName)};
    action->trigger();
    if (!watch.wait())
        return false;
    syncWithDisplay();
    return true;
}

bool waitActive(QWidget& window)
{
    if (QApplication::activeWindow() == &window)
        return true;
    window.activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (QApplication::activeWindow() != &window) {
        if (clock.hasExpired(5000))
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

bool pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    xcb_connection_t* c = xConnection();
    if (!c) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, key, modifiers);
        return true;
    }
    static std::map<xcb_keysym_t, xcb_keycode_t> codes;
    const xcb_keysym_t symbol = keysymOf(key);
    auto found = codes.find(symbol);
    if (found == codes.end())
        found = codes.emplace(symbol, symbol ? keycodeOf(c, symbol) : 0).first;
    const xcb_keycode_t code = found->second;
    if (!code)
        return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    for (const std::uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = code;
        event.time = XCB_CURRENT_TIME;
        event.root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        event.event = id;
        event.child = XCB_NONE;
        event.same_screen = 1;
        event.state = xModifiers(modifiers);
        xcb_send_event(c, 0, id, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(c);
    return true;
}

double untilRepainted(QWidget* watched, const std::function<void()>& action)
{
    return untilRepainted(watched, action, {});
}

double untilRepainted(QWidget* watched, const std::function<void()>& action, const std::function<bool()>& done)
{
    PaintWatch watch(watched);
    watch.countOnceDone(done);
    const auto begun = Clock::now();
    action();
    if (!watch.wait())
        return -1;
    syncWithDisplay();
    return millisecondsSince(begun);
}

namespace {

double proportionalSetBytes()
{
    std::ifstream rollup("/proc/self/smaps_rollup");
    for (std::string field; rollup >> field;) {
        if (field == "Pss:") {
            double kib = 0;
            rollup >> kib;
            return kib * 1024;
        }
    }
    return 0;
}

int start(QWidget& mainWindow)
{
    if (!showPainted(mainWindow))
        return failed("the main window was not painted");
    say("painted_ns", static_cast<double>(Clock::now().time_since_epoch() / std::chrono::nanoseconds(1)));
    if (!triggerPainted(mainWindow, "cmdTabelle", "Form2") || !triggerPainted(mainWindow, "cmdHelp", "Form3"))
        return failed("the menu's windows were not painted");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    say("rss_bytes", static_cast<double>(usage.ru_maxrss) * 1024);  // Linux counts in KiB
    say("pss_bytes", proportionalSetBytes());
    say("heap_bytes", static_cast<double>(heapPeakBytes()));
    return 0;
}

// Opens a window with its menu key `times` times, each time until it is
// painted, and closes it again.
int openByKey(QWidget& mainWindow, int times, char key, const char* windowName)
{
    if (!showPainted(mainWindow))
        return failed("the main window was not painted");
    for (int i = 0; i < times; ++i) {
        if (!waitActive(mainWindow))
            return failed("the main window did not become active");
        PaintWatch watch(QString::fromLatin1(windowName));
        const auto pressed = Clock::now();
        if (!pressKey(mainWindow, static_cast<Qt::Key>(Qt::Key_A + (key - 'a')), Qt::AltModifier))
            return failed("no key code for the menu's letter");
        if (!watch.wait())
            return failed("the window was not painted after its key");
        syncWithDisplay();
        say("open_ms", millisecondsSince(pressed));
        QWidget* window = visibleWindow(windowName);
        if (!window)
            return failed("the key opened no window");
        closeAndDiscard(window);
    }
    return 0;
}

int clickCells(QWidget& mainWindow, int times)
{
    if (!showPainted(mainWindow) || !triggerPainted(mainWindow, "cmdTabelle", "Form2"))
        return failed("the windows were not painted");
    QWidget* table = visibleWindow("Form2");
    QWidget* drawing = table ? table->findChild<QWidget*>("Frame2") : nullptr;
    if (!drawing)
        return failed("no drawing in the table");
    // The cells' places are found before the clock runs: the figure is the
    // click's.
    std::vector<QPoint> places;
    for (int n = 0; n < static_cast<int>(tableCells(table).size()); ++n)
        places.push_back(cellGeometry(table, n).center());
    const int cells = static_cast<int>(places.size());
    if (cells < 2)
        return failed("no cells in the table");
    for (int i = 0; i < times; ++i) {
        // Cell 0 is the typed one; every click draws other bands than the one before.
        bool clicked = false;
        const QPoint place = places[static_cast<std::size_t>(1 + i % (cells - 1))];
        const double click = untilRepainted(drawing, [&] { clicked = clickAt(table, place); });
        if (!clicked)
            return failed("no such cell");
        const double repaint = untilRepainted(drawing, [drawing] { drawing->update(); });
        if (click < 0 || repaint < 0)
            return failed("the drawing was not repainted");
        say("click_ms", click);
        say("repaint_ms", repaint);
    }
    return 0;
}

int sizes(QWidget& mainWindow)
{
    if (!showPainted(mainWindow) || !triggerPainted(mainWindow, "cmdTabelle", "Form2") ||
        !triggerPainted(mainWindow, "cmdHelp", "Form3") || !triggerPainted(mainWindow, "cmdProgetto", "Form4"))
        return failed("the windows were not painted");
    auto* main = qobject_cast<QMainWindow*>(&mainWindow);
    if (!main || !main->centralWidget())
        return failed("the main window has no client area");
    saySize("main_size", main->centralWidget()->size());
    saySize("table_size", visibleWindow("Form2")->size());
    saySize("help_size", visibleWindow("Form3")->size());
    saySize("planner_size", visibleWindow("Form4")->size());
    return 0;
}

}  // namespace

int runProbe(QWidget& mainWindow, int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    const int times = argc > 2 ? std::atoi(argv[2]) : 0;
    int status = 2;
    if (mode == "start")
        status = start(mainWindow);
    else if (mode == "table" && times > 0)
        status = openByKey(mainWindow, times, 't', "Form2");
    else if (mode == "planner" && times > 0)
        status = openByKey(mainWindow, times, 'p', "Form4");
    else if (mode == "click" && times > 0)
        status = clickCells(mainWindow, times);
    else if (mode == "sizes")
        status = sizes(mainWindow);
    std::fflush(stdout);
    return status;
}
