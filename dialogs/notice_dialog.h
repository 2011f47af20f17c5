// SPDX-License-Identifier: GPL-3.0-or-later
// The notices: what the game has to tell the player while it runs (a value it cannot read, a
// save that failed, a page that did not open), each in the game's own frame over whatever is
// shown, with a caption, its text broken to the box, the file or address on a line of its own,
// and OK. The notice of an address also copies it to the clipboard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/dialog_box.h"

class CShellHost;
class VX_Component;
class VX_Label;

struct CNotice {
  std::string text;      // the message; '\n' ends a paragraph
  std::string detail;    // the file or address, on a line of its own; may be empty
  bool address = false;  // the detail is a web address the player may copy
};

class CNoticeDialog : public CDialogBox {
 public:
  CNoticeDialog(const CDialogRect& rect, CShellHost& host) : CNoticeDialog(rect, host, false) {}
  ~CNoticeDialog() override;

  // What the notice says; laid out again for the next show.
  void setNotice(const CNotice& notice);
  const CNotice& notice() const { return notice_; }
  // The dialog shown behind the notice, drawn under it every frame; none over the board.
  void setBeneath(CDialogBox* dialog) { beneath_ = dialog; }
  void show(VX_LayerI* layer) override;
  void update(float elapsedMilliseconds) override;
  void afterDraw(float elapsedMilliseconds) override;

  // The lines as laid out, the text's and then the detail's.
  const std::vector<std::string>& textLines() const { return textLines_; }
  const std::vector<std::string>& detailLines() const { return detailLines_; }

 protected:
  CNoticeDialog(const CDialogRect& rect, CShellHost& host, bool withCopy);

 private:
  void layOut();

  CShellHost& host_;
  CNotice notice_;
  CDialogBox* beneath_ = nullptr;
  VX_LayerI* layer_ = nullptr;
  std::unique_ptr<VX_Component> caption_;
  std::vector<std::string> textLines_, detailLines_;
  std::vector<std::unique_ptr<VX_Label>> lines_;
};

// The notice of an address, with "Copy address" beside OK.
class CAddressNoticeDialog : public CNoticeDialog {
 public:
  CAddressNoticeDialog(const CDialogRect& rect, CShellHost& host)
      : CNoticeDialog(rect, host, true) {}
};

// What the buttons do: OK puts the notice away; "Copy address" puts the address on the clipboard
// and then the notice away.
void answerNotice(CShellHost& host);
void copyNoticeAddress(CShellHost& host, const CNotice& notice);
