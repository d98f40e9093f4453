#include "tools/demo_assets/Sounds.h"

#include "tools/demo_assets/DetMath.h"
#include "tools/demo_assets/Rng.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace demo_assets {

namespace {

using Buffer = std::vector<double>;

Buffer silence(double seconds)
{
    return Buffer(std::size_t(seconds * kSampleRate + 0.5), 0.0);
}

// Attack and release ramps keep the tones from clicking; the body decays as a power curve,
// which needs no exp() and sounds like a struck bell when `decay` is high.
double envelope(double t, double length, double attack, double decay)
{
    if (t < 0 || t >= length)
        return 0.0;
    const double rise = t < attack ? t / attack : 1.0;
    const double fall = 1.0 - t / length;
    double body = 1.0;
    for (int i = 0; i < int(decay); ++i)
        body *= fall;
    const double release = clamp01((length - t) / 0.01);
    return rise * body * release;
}

// A tone of `partials` harmonics (amplitude 1/k) starting at `at` seconds, added into buf.
void addTone(Buffer& buf, double at, double length, double freq, double gain, int partials, double decay)
{
    const std::size_t first = std::size_t(at * kSampleRate + 0.5);
    const std::size_t count = std::size_t(length * kSampleRate + 0.5);
    for (std::size_t i = 0; i < count && first + i < buf.size(); ++i) {
        const double t = double(i) / kSampleRate;
        double v = 0;
        for (int k = 1; k <= partials; ++k)
            v += sinTurns(freq * k * t) / k;
        buf[first + i] += gain * envelope(t, length, 0.004, decay) * v;
    }
}

// A bell: inharmonic partials that die away faster the higher they are.
void addBell(Buffer& buf, double at, double length, double freq, double gain)
{
    addTone(buf, at, length, freq, gain * 0.6, 1, 2);
    addTone(buf, at, length * 0.7, freq * 2.76, gain * 0.25, 1, 3);
    addTone(buf, at, length * 0.45, freq * 5.4, gain * 0.12, 1, 4);
    addTone(buf, at, length * 0.25, freq * 8.93, gain * 0.06, 1, 4);
}

zq::AudioClip toClip(const std::string& name, const Buffer& buf)
{
    double peak = 0;
    for (double v : buf)
        peak = std::max(peak, v < 0 ? -v : v);
    // Normalised to 0.8 of full scale: loud enough, with room for the mixer.
    const double scale = peak > 0 ? 0.8 * 32767.0 / peak : 0.0;
    std::vector<std::int16_t> samples(buf.size());
    for (std::size_t i = 0; i < buf.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::floor(buf[i] * scale + 0.5));
    return zq::AudioClip(name, 1, kSampleRate, std::move(samples));
}

} // namespace

zq::AudioClip makeTimerAlarm()
{
    Buffer buf = silence(0.6);
    for (int i = 0; i < 4; ++i)
        addTone(buf, 0.02 + i * 0.145, 0.11, i % 2 == 0 ? 988.0 : 740.0, 1.0, 3, 0); // held, not decaying
    return toClip("timer_alarm", buf);
}

zq::AudioClip makeGoalChime(int goal)
{
    // Notes of a major chord, one more per goal, rising in pitch from goal to goal.
    static const double kNotes[3][4] = {
        {523.25, 783.99, 0, 0},            // C5 G5
        {587.33, 739.99, 880.00, 0},       // D5 F#5 A5
        {659.25, 830.61, 987.77, 1318.51}, // E5 G#5 B5 E6
    };
    Buffer buf = silence(0.8);
    const int count = goal + 1;
    const double step = 0.11;
    for (int i = 0; i < count; ++i) {
        const double f = kNotes[goal - 1][i];
        const double at = 0.01 + i * step;
        addBell(buf, at, 0.8 - at - 0.005, f, i == count - 1 ? 1.0 : 0.8);
    }
    return toClip("goal_" + std::to_string(goal), buf);
}

zq::AudioClip makeFoundSparkle()
{
    Buffer buf = silence(0.5);
    Rng rng(0x5a4c'e000ull);
    // A fast upward run of pentatonic notes, then glints at random pitches high above it.
    static const double kRun[] = {1046.5, 1174.7, 1318.5, 1568.0, 1760.0, 2093.0, 2349.3, 2637.0};
    for (int i = 0; i < 8; ++i)
        addTone(buf, 0.005 + i * 0.03, 0.16, kRun[i], 0.7, 2, 3);
    for (int i = 0; i < 10; ++i)
        addTone(buf, rng.range(0.12, 0.4), rng.range(0.05, 0.09), rng.range(3000, 5200), rng.range(0.12, 0.3),
                1, 2);
    return toClip("found_sign", buf);
}

} // namespace demo_assets
