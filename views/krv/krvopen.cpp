/*
 * Opens a new window on one of three sources. For a recording the order is fixed: it must be
 * assigned before PrepareAndCompute, and ShowResults follows the computation. A stored result goes
 * through ShowStoredResult instead. In each case the window is framed after its content is ready.
 */
#include "views/krv/krvopen.h"

TKrvForm* OpenKrvForArchive(const KrvWindowContext& context, const TPulsWavePacket& packet,
                            const QString& notes) {
    auto* form = new TKrvForm(context);
    form->recording.Assign(packet);
    form->PrepareAndCompute();
    form->engine().notes = notes;
    form->ShowResults();
    form->ShowInFrame();
    return form;
}

TKrvForm* OpenKrvForUnsaved(const KrvWindowContext& context, const UnsavedRecording& unsaved) {
    auto* form = new TKrvForm(context);
    form->recording.Assign(krvPacketFromUnsaved(unsaved));
    form->PrepareAndCompute();
    form->ShowResults();
    form->ShowInFrame();
    form->ScheduleUnsavedCaption();
    return form;
}

TKrvForm* OpenKrvForStoredResult(const KrvWindowContext& context, const QByteArray& dataMc,
                                 const QString& fio, double dateT, const QString& notes) {
    auto* form = new TKrvForm(context);
    form->ShowStoredResult(dataMc, fio, dateT, notes);
    form->ShowInFrame();
    return form;
}
