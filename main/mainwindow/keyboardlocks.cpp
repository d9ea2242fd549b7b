/*
 * Reads Caps Lock and Num Lock from the X server over the connection that Qt already holds.
 * WindowSystemKeyboardLocks makes a reader only when the application runs on X11 and gives null
 * otherwise. The bit for Num Lock is looked up once, when the reader is made; after that each
 * now() asks the server again and tests two bits of the answer.
 */
#include "main/mainwindow/keyboardlocks.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace velorin {

namespace {

constexpr xcb_keysym_t kNumLockKeysym = 0xff7f;

template <typename T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// xcb allocates replies with malloc, so they must go back through free, not delete.
template <typename T> XcbReply<T> Owned(T *reply)
{
    return XcbReply<T>(reply, &std::free);
}

// The modifier bit that Num Lock sets in the keymap the server holds (Mod2
// in the usual ones).
uint16_t NumLockMask(xcb_connection_t *c)
{
    constexpr uint16_t usual = XCB_MOD_MASK_2;
    const xcb_setup_t *setup = xcb_get_setup(c);
    // Both ends are included: keycodes 8 to 255 give 248, which still fits the request's 8-bit
    // count.
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    const auto keys = Owned(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), uint8_t(count)), nullptr));
    const auto mods =
        Owned(xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!keys || !mods || keys->keysyms_per_keycode == 0)
        return usual;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(keys.get());
    const xcb_keycode_t *modKeys = xcb_get_modifier_mapping_keycodes(mods.get());
    const int perMod = mods->keycodes_per_modifier;
    // The map has eight rows of perMod keycodes, and the row number is the bit number: a hit in
    // row 4 gives 1 << 4, which is Mod2.
    for (int mod = 0; mod < 8; ++mod)
        for (int i = 0; i < perMod; ++i) {
            const int code = modKeys[mod * perMod + i];
            // Unused slots hold keycode 0; without this test the index below would point before
            // the table.
            if (code < first || code >= first + count)
                continue;
            const xcb_keysym_t *symsOf = syms + (code - first) * keys->keysyms_per_keycode;
            for (int s = 0; s < keys->keysyms_per_keycode; ++s)
                if (symsOf[s] == kNumLockKeysym)
                    return uint16_t(1u << mod);
        }
    return usual;
}

// The X server's modifier state, which holds the locked modifiers as they
// are once the server has handled every key so far.
class X11KeyboardLocks final : public KeyboardLocks
{
public:
    explicit X11KeyboardLocks(xcb_connection_t *c)
        : m_c(c), m_root(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root),
          m_numMask(NumLockMask(c))
    {}

    std::optional<LockKeys> now() override
    {
        const auto state =
            Owned(xcb_query_pointer_reply(m_c, xcb_query_pointer(m_c, m_root), nullptr));
        if (!state)
            return std::nullopt;
        return LockKeys{(state->mask & XCB_MOD_MASK_LOCK) != 0, (state->mask & m_numMask) != 0};
    }

private:
    // Borrowed from Qt and not closed here, so it must outlive this object.
    xcb_connection_t *m_c;
    xcb_window_t m_root;
    uint16_t m_numMask;
};

} // namespace

std::unique_ptr<KeyboardLocks> WindowSystemKeyboardLocks()
{
    auto *app = qGuiApp;
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    return std::make_unique<X11KeyboardLocks>(x11->connection());
}

} // namespace velorin
