/*
 * Polls the BIOS keyboard through interrupt 16h, checking for a waiting keystroke before each read
 * because the read alone would block.
 */
#include "text/keybrd.h"

#include "pc/dos.h"

namespace {

constexpr int kKeyboardInterrupt = 0x16;
constexpr unsigned char kReadKeystroke = 0x00;
constexpr unsigned char kCheckKeystroke = 0x01;

}  // namespace

uint8_t Get_Scan_Code(void) {
  REGS regs{};
  regs.h.ah = kCheckKeystroke;
  int86(kKeyboardInterrupt, &regs, &regs);
  // Function 01h clears the zero flag when a keystroke is waiting.
  if (regs.x.flags & kZeroFlag) return 0;
  // The check leaves the keystroke queued; this read removes it, so the next call sees the
  // following key.
  regs.h.ah = kReadKeystroke;
  int86(kKeyboardInterrupt, &regs, &regs);
  return regs.h.ah;
}

uint8_t Get_Ascii_Key(void) {
  if (_bios_keybrd(_KEYBRD_READY) == 0) return 0;
  return static_cast<uint8_t>(_bios_keybrd(_KEYBRD_READ) & 0xFF);
}

uint16_t Get_Control_Keys(uint16_t mask) {
  return static_cast<uint16_t>(_bios_keybrd(_KEYBRD_SHIFTSTATUS) & mask);
}
