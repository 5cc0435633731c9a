// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tovrel::soak {

// Stand-ins for the desktop's xdg-open and xdg-mime, first on PATH while
// this lives, so that Help > Index can never start a real viewer: the fake
// xdg-mime names a viewer for any type, and the fake xdg-open only notes
// what it was asked to open. The help file beside the program can be put
// there and taken away, so that both the missing file and the opened one
// come up.
class FakeDesktop {
  public:
    FakeDesktop();
    ~FakeDesktop();

    void SetHelpFilePresent(bool present);
    QString helpFile() const { return helpFile_; }

    // What the fake xdg-open was asked to open, one entry per start; waits
    // up to `waitMs` for `expected` starts, as the opener runs detached.
    QStringList Opened(int expected, int waitMs) const;

  private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
    QString helpFile_;
    bool placedHelpFile_ = false;
};

}  // namespace tovrel::soak
