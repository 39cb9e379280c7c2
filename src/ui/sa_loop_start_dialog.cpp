/*
 * Fills a field dialog with the texts for a loop start or no loop, and passes its preview requests
 * on as signals, leaving the playing to whatever connects them.
 */
#include "ui/sa_loop_start_dialog.h"

using namespace Qt::StringLiterals;

namespace sondrel {

SaLoopStartDialog::SaLoopStartDialog(QWidget *parent)
    : SaFieldDialog({u"frmSaLoopStart"_s, u"Change Loop Start Point"_s,
                     u"&Set loop start point to"_s, u"bytes from start of sound(s)"_s,
                     u"txtLoopStart"_s, u"&No loop"_s, u"chkNoLoop"_s},
                    parent) {
    addLoopPreviewButtons([this](bool loop) { emit playRequested(loop); },
                          [this] { emit stopRequested(); });
}

} // namespace sondrel
