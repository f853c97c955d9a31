// The host's notifications (TambSendNotify's NotifyType and NotifyCode) by name. The plug-in's
// dispatcher, the stand-in host and the tests use these names; the numbers are the host's.
#pragma once

#include <cstdint>

namespace zv {

struct NotifyPair {
  uint16_t type;
  uint16_t code;
  // One number per pair, for switch statements.
  constexpr uint32_t Key() const { return (uint32_t(type) << 16) | code; }
};

inline constexpr NotifyPair kNotifyShowPanel{2, 2};         // the plug-in's panel is shown
inline constexpr NotifyPair kNotifyHidePanel{3, 2};         // the plug-in's panel is hidden
inline constexpr NotifyPair kNotifyPanelResized{6, 2};      // the panel's size changed
inline constexpr NotifyPair kNotifySettingsChanged{1, 26};  // the host's font or proxy changed
inline constexpr NotifyPair kNotifyActivePanel{1, 36};      // another panel became the active one
inline constexpr NotifyPair kNotifyRepaint{1, 41};          // repaint the grid
inline constexpr NotifyPair kNotifyPostSpot{1, 42};         // post the spot the host composed
inline constexpr NotifyPair kNotifyClearTable{1, 43};       // empty the spot table
inline constexpr NotifyPair kNotifyStartFeed{4, 25};
inline constexpr NotifyPair kNotifyStopFeed{4, 26};

// TambSendNotify's answer to the pairs that report having acted (post, start, stop).
inline constexpr uint16_t kNotifyHandled = 0xFFFF;

}  // namespace zv
