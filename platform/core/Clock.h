#pragma once

#include <chrono>

namespace zq {

// Frame times are sums of steps, so a moment due at this frame's time may read a hair after it:
// what is due to end within this much of the frame's time has ended.
constexpr double kTimeSlack = 1e-9;

// The host's clock. Each frame it reports how much real time passed; game time follows it, scaled.
class Clock
{
public:
    virtual ~Clock() = default;
    // Real seconds since the previous frame.
    virtual double nextFrameRealDelta() = 0;
    // The app's target frame rate changed (the fixed-step clock follows it).
    virtual void setTargetFrameRate(int) {}
    // Whether frames follow each other regardless of the wall clock, so that nothing may depend
    // on how long work takes (see BackgroundTask).
    virtual bool fixedStep() const { return false; }
};

// Every frame advances by exactly 1/fps: tests and headless runs are deterministic.
class FixedStepClock : public Clock
{
public:
    explicit FixedStepClock(int fps = 30) : fps_(fps > 0 ? fps : 30) {}
    double nextFrameRealDelta() override { return 1.0 / fps_; }
    void setTargetFrameRate(int fps) override
    {
        if (fps > 0)
            fps_ = fps;
    }
    int fps() const { return fps_; }
    bool fixedStep() const override { return true; }

private:
    int fps_;
};

// Wall-clock time, for a window.
class RealClock : public Clock
{
public:
    double nextFrameRealDelta() override
    {
        auto now = std::chrono::steady_clock::now();
        double d = started_ ? std::chrono::duration<double>(now - last_).count() : 0.0;
        started_ = true;
        last_ = now;
        return d;
    }

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

} // namespace zq
