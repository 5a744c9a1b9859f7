// Streaming: switching the sensor to its data stream, decoding the two-byte frames into
// millivolt samples, the read timer that hands each batch on, and the presence check.

#include "sensor/mport.h"

#include "core/text/daytime.h"

#include <algorithm>

int TMPort::Run() {
    BusyGuard guard(*this);
    const std::string name = PortName;
    if (StreamState() == -1) {
        Close();
        if (!Open(name)) return 0;
    }
    Log("%s Run start", name.c_str());
    LastError = 0;
    ValidCount = 0;
    // A log handler may have closed the port.
    if (!IsOpen) {
        Log("%s Run not execute", name.c_str());
        return 0;
    }
    switchTimer(ReadTimer.get(), true);
    Speed.Reset();
    PurgeInput();
    PurgeOutput();
    if (Foreground) portInUse_->set(name);
    SetLines(1);
    Mode = 1;
    DecodeOn = 1;
    // A new stream owes nothing to the losses of the last one.
    lossPending_ = false;
    for (int i = 0; i < 3; ++i)
        SendCommand("Run");
    Log("%s Run finished", name.c_str());
    return 1;
}

int TMPort::Decode() {
    Samples = nullptr;
    SampleCount = 0;
    GapsBefore.clear();

    const std::string text = Bytes.AsText();
    if (text.find("ADC") != std::string::npos) {
        const bool wasStreaming = StreamState() == 1;
        if (Mode != 79 && text.find("Start") != std::string::npos) {
            Log("Start data");
            Mode = 79;
            DataStart = daytime::now();
            lossPending_ = false;
        } else if (Mode == 79 && text.find("Stop") != std::string::npos) {
            Log("Data stop: DTR false");
            Close();
        }
        // The batch that carried the text yields no samples. While streaming, its last
        // bytes stay for the next batch's text test: they may begin a stop text.
        if (wasStreaming && StreamState() == 1) noteLoss();
        PurgeInput();
        if (StreamState() == 1) keepTextTail(text);
    }
    if (!DecodeOn) {
        ReadCount = 0;
        return 0;
    }

    // A frame split between two reads is joined: the read timer's moment cuts the stream
    // anywhere, and nothing is lost on the wire there. A purge in between drops the half.
    sampleBuffer_.assign(ReadCount + 1, 0.0);
    Samples = sampleBuffer_.data();
    double* out = sampleBuffer_.data();
    const double scale = MvRange / AdcRange;
    const bool streaming = Mode == 79;
    for (unsigned i = 0; i < ReadCount; ++i) {
        if (probeAborted()) return 0;
        const std::uint8_t b = ReadBuffer[i];
        const bool first = (b & vezframe::FirstByteBit) != 0;
        const bool second = (b & vezframe::SecondByteBit) != 0;
        if (first && !(HighPending && second)) {
            // A first byte while one waits: the waiting one lost its second byte on the
            // wire. The newer one is kept, so that the stale half never pairs with a later
            // second byte into a wrong value.
            if (HighPending) {
                ValidCount = 0;
                if (streaming) noteLoss();
            }
            pendingHigh_ = ((Descramble ? b ^ HighMask : b) & 63) << 6;
            HighPending = 1;
        } else if (!HighPending || !second) {
            // An invalid byte; a first byte already waiting keeps waiting. A second byte
            // without its first tells of a first byte lost on the wire; a byte of neither
            // kind is noise that hides no sample.
            ValidCount = 0;
            if (streaming && second) noteLoss();
        } else {
            int v = (pendingHigh_ + ((Descramble ? b ^ LowMask : b) & 63)) & 4095;
            if (Invert) v = (4096 - v) & 4095;
            if (streaming) {
                if (lossPending_) {
                    GapsBefore.push_back(SampleCount);
                    lossPending_ = false;
                }
                out[SampleCount++] = (v - 2048) * scale;
            } else
                ++ValidCount;
            HighPending = 0;
        }
    }
    const int result = SampleCount;

    if (Mode == 79) {
        Speed.Update(SampleCount);
    } else if (Mode == 1 && ValidCount > 5) {
        ValidCount = 0;
        Mode = 79;
        Log("Auto Start data");
        DataStart = daytime::now();
        lossPending_ = false;
    }
    // Text tests then see only the newest batch, and the last few bytes of this one: a
    // stop text split between two reads is still found whole.
    if (StreamState() == 1) keepTextTail(Bytes.AsText());
    ReadCount = 0;
    return result;
}

void TMPort::noteLoss() {
    // A run of invalid bytes is one loss.
    if (!lossPending_) ++StreamGaps;
    lossPending_ = true;
}

void TMPort::keepTextTail(const std::string& text) {
    const std::size_t keep = std::min(text.size(), static_cast<std::size_t>(StreamTextTail));
    Bytes.Clear();
    Bytes.PushBlock(reinterpret_cast<const std::uint8_t*>(text.data() + text.size() - keep),
                    static_cast<int>(keep));
}

void TMPort::OnReadTimer() {
    try {
        Comstat = line_->queuedInput();
        const int n = Read();
        if (n > 0 && Dtr == 1 && SampleCount > 0 && OnData) OnData();
    } catch (...) {
        // Whatever went wrong in a handler, the port is closed and the timer goes on
        // living: an exception must not leave the event loop.
        scanAbort_->store(1);
        Close();
        scanAbort_->store(0);
    }
}

void TMPort::OnPresenceTimer() {
    if (IsOpen && !PortPresent()) {
        Close();
        if (OnLost) OnLost();
    }
}
