/*
 * Builds WAV files in memory and checks what the decoder makes of them. The helpers stack up:
 * put() and putStr() append raw fields, chunk() wraps a body in its id and size, and riff() joins
 * chunks into a file, so a test can leave out, reorder or damage a single part. Samples come out
 * as 16-bit values whatever the source format, and a bad file gives a ContentError. The last test
 * cuts and garbles one file over two thousand times to see that no other exception gets out.
 */
#include "platform/assets/AudioClip.h"
#include "platform/core/ContentError.h"
#include "platform/core/BitCast.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

using zq::AudioClip;

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// Appends the low n bytes of v, lowest first: 0x1f40 with n = 2 gives 0x40, 0x1f. n may be 4 at
// most, as shifting a 32-bit value by 32 or more is undefined.
void put(Bytes& b, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

// Takes exactly four characters, so a shorter id needs its trailing space, as in "fmt ".
void putStr(Bytes& b, const char* s)
{
    for (int i = 0; i < 4; ++i) // push_back: g++ 12 misreports a range insert here at -O2
        b.push_back(static_cast<std::uint8_t>(s[i]));
}

Bytes chunk(const char* id, const Bytes& body)
{
    Bytes b;
    putStr(b, id);
    put(b, static_cast<std::uint32_t>(body.size()), 4);
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets. The size field leaves the padding out: a body of 13 bytes
    // is announced as 13 and takes up 14.
    if (body.size() % 2)
        b.push_back(0);
    return b;
}

Bytes fmtBody(int format, int channels, int rate, int bits, bool extensible = false)
{
    Bytes b;
    // In the extensible form the tag is a fixed marker, and the real format code moves to the
    // start of the GUID further down.
    put(b, extensible ? 0xfffe : format, 2);
    put(b, channels, 2);
    put(b, rate, 4);
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
    put(b, rate * channels * bits / 8, 4);
    put(b, channels * bits / 8, 2);
    put(b, bits, 2);
    if (extensible) {
        // Counts what follows this field: 2 + 4 + 2 + 14 = 22 bytes. The whole body grows from 16
        // to 40.
        put(b, 22, 2);              // cbSize
        put(b, bits, 2);            // valid bits
        put(b, channels == 2 ? 3 : 4, 4); // channel mask
        put(b, format, 2);          // GUID, format code first
        for (std::uint8_t g : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71})
            b.push_back(g);
    }
    return b;
}

Bytes riff(const std::vector<Bytes>& chunks)
{
    Bytes body;
    putStr(body, "WAVE");
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    putStr(b, "RIFF");
    // The size covers "WAVE" and the chunks, but not the eight bytes of "RIFF" and the size
    // itself.
    put(b, static_cast<std::uint32_t>(body.size()), 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Raw sample values, each written in bits/8 little-endian bytes.
Bytes samples(int bits, std::initializer_list<std::uint32_t> values)
{
    Bytes b;
    for (std::uint32_t v : values)
        put(b, v, bits / 8);
    return b;
}

Bytes floats(std::initializer_list<float> values)
{
    Bytes b;
    // Writes the float's bit pattern; a plain conversion to an integer would turn 0.5 into 0.
    for (float v : values)
        put(b, zq::bitCast<std::uint32_t>(v), 4);
    return b;
}

// Gives the first problem's message, or "<decoded>" if there was none, and checks on the way that
// the error names the file.
std::string errorOf(const Bytes& bytes)
{
    try {
        AudioClip::decodeWav(bytes, "bell.wav");
    } catch (const zq::ContentError& e) {
        EXPECT_EQ(e.problems().at(0).pos.file, "bell.wav");
        return e.problems().at(0).message;
    }
    return "<decoded>";
}

} // namespace

TEST(AudioClipTest, DecodesWavVariants)
{
    const Bytes list = chunk("LIST", {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 1, 0, 0, 0, 'x'}); // odd size, padded
    struct Case
    {
        const char* what;
        Bytes file;
        int channels;
        int rate;
        std::vector<std::int16_t> want;
    };
    // Where the expected values come from: 8-bit samples are centred on 128 and multiplied by 256,
    // so 255 gives 127 * 256 = 32512. Wider integers keep their top 16 bits: 0xfedcba becomes
    // 0xfedc, which is -0x0124. Floats are clipped to -1..1 and scaled by 32767, so 0.5 gives
    // 16383.5, rounded to 16384, and -3.0 gives -32767. Three stereo samples are one and a half
    // frames, and the half is dropped.
    const Case cases[] = {
        {"8-bit unsigned mono", riff({chunk("fmt ", fmtBody(1, 1, 8000, 8)), chunk("data", samples(8, {0, 128, 255}))}),
         1, 8000, {-32768, 0, 32512}},
        {"16-bit stereo", riff({chunk("fmt ", fmtBody(1, 2, 44100, 16)),
                                chunk("data", samples(16, {1, 0xffff, 0x7fff, 0x8000}))}),
         2, 44100, {1, -1, 32767, -32768}},
        {"24-bit keeps top bits", riff({chunk("fmt ", fmtBody(1, 1, 48000, 24)),
                                        chunk("data", samples(24, {0x123456, 0xfedcba, 0x0000ff}))}),
         1, 48000, {0x1234, -0x0124, 0}},
        {"32-bit int", riff({chunk("fmt ", fmtBody(1, 1, 22050, 32)),
                             chunk("data", samples(32, {0x7fffffff, 0x80000000, 0x00010000}))}),
         1, 22050, {32767, -32768, 1}},
        {"32-bit float clips", riff({chunk("fmt ", fmtBody(3, 1, 16000, 32)),
                                     chunk("data", floats({0.0f, 0.5f, -1.0f, 2.0f, -3.0f}))}),
         1, 16000, {0, 16384, -32767, 32767, -32767}},
        {"extensible 16-bit", riff({chunk("fmt ", fmtBody(1, 2, 32000, 16, true)),
                                    chunk("data", samples(16, {5, 6}))}),
         2, 32000, {5, 6}},
        {"extensible float", riff({chunk("fmt ", fmtBody(3, 1, 32000, 32, true)), chunk("data", floats({-0.5f}))}),
         1, 32000, {-16384}},
        {"unknown chunks skipped", riff({list, chunk("fmt ", fmtBody(1, 1, 8000, 16)), chunk("fact", {1, 0, 0, 0}),
                                         list, chunk("data", samples(16, {7, 8})), list}),
         1, 8000, {7, 8}},
        {"data before fmt", riff({chunk("data", samples(16, {9})), chunk("fmt ", fmtBody(1, 1, 8000, 16))}), 1, 8000,
         {9}},
        {"partial last frame dropped", riff({chunk("fmt ", fmtBody(1, 2, 8000, 16)), chunk("data", samples(16, {1, 2, 3}))}),
         2, 8000, {1, 2}},
        {"empty data", riff({chunk("fmt ", fmtBody(1, 1, 8000, 16)), chunk("data", {})}), 1, 8000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AudioClip clip = AudioClip::decodeWav(c.file, "sounds/bell.wav");
        EXPECT_EQ(clip.name(), "bell");
        EXPECT_EQ(clip.channels(), c.channels);
        EXPECT_EQ(clip.sampleRate(), c.rate);
        EXPECT_EQ(clip.samples(), c.want);
        // samples() counts the values of both channels, frames() the moments in time: four stereo
        // values make two frames.
        EXPECT_EQ(clip.frames(), c.want.size() / c.channels);
    }
}

TEST(AudioClipTest, LengthAndLoadFromFile)
{
    const fs::path dir = fs::temp_directory_path() / ("zq-audio-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    // 2 bytes * 2 channels * 11025 frames = 44100 bytes.
    Bytes data(2 * 2 * 11025, 0); // half a second of 16-bit stereo at 22050 Hz
    const Bytes file = riff({chunk("fmt ", fmtBody(1, 2, 22050, 16)), chunk("data", data)});
    {
        std::ofstream out(dir / "chime.wav", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    const AudioClip clip = AudioClip::load(dir / "chime.wav");
    EXPECT_EQ(clip.name(), "chime");
    EXPECT_EQ(clip.frames(), 11025u);
    EXPECT_DOUBLE_EQ(clip.lengthSeconds(), 0.5);
    EXPECT_THROW(AudioClip::load(dir / "missing.wav"), zq::ContentError);
    fs::remove_all(dir);
}

TEST(AudioClipTest, BadFilesAreContentErrors)
{
    const Bytes fmt16 = chunk("fmt ", fmtBody(1, 1, 8000, 16));
    const Bytes data = chunk("data", samples(16, {1, 2, 3, 4}));
    const Bytes good = riff({fmt16, data});

    Bytes truncatedData = good;
    // Five of the eight data bytes remain while the header still announces eight. That is an
    // error, unlike a complete chunk that ends in the middle of a frame.
    truncatedData.resize(truncatedData.size() - 3);

    // The chunk is complete, but its ten bytes cannot hold the 16 of a basic format.
    Bytes shortFmt = riff({chunk("fmt ", Bytes(10, 1)), data});

    // Put together by hand, since chunk() writes the true size: 16 bytes are announced and 6
    // follow.
    Bytes truncatedFmt;
    putStr(truncatedFmt, "RIFF");
    put(truncatedFmt, 100, 4);
    putStr(truncatedFmt, "WAVE");
    putStr(truncatedFmt, "fmt ");
    put(truncatedFmt, 16, 4);
    truncatedFmt.insert(truncatedFmt.end(), 6, 0);

    Bytes garbageChunk = riff({fmt16});
    // A header with a size far beyond the end of the file. Its id starts with an unprintable byte,
    // which the message shows as '?'.
    garbageChunk.insert(garbageChunk.end(), {0x01, 0xff, 'x', 0x7f, 0xff, 0xff, 0xff, 0x7f});

    Bytes riffx = good;
    // Turns "RIFF" into "RIFX" and leaves the rest as it was.
    riffx[3] = 'X';

    struct Case
    {
        const char* what;
        Bytes file;
        const char* message;
    };
    // Each message is the start of the expected text. The AVI case overwrites the form name at
    // offset 8, behind "RIFF" and the size. The extensible ADPCM case must name the real format 2,
    // not the marker in the tag field.
    const Case cases[] = {
        {"empty", {}, "not a WAV file"},
        {"big-endian RIFX", riffx, "not a WAV file"},
        {"AVI", [] { Bytes b = riff({}); std::copy_n("AVI ", 4, b.begin() + 8); return b; }(), "not a WAV file"},
        {"12-bit float", riff({chunk("fmt ", fmtBody(3, 1, 8000, 12)), data}), "WAV: unsupported format 3 with 12 bits"},
        {"64-bit float", riff({chunk("fmt ", fmtBody(3, 1, 8000, 64)), data}), "WAV: unsupported format 3 with 64 bits"},
        {"ADPCM", riff({chunk("fmt ", fmtBody(2, 1, 8000, 4)), data}), "WAV: unsupported format 2 with 4 bits"},
        {"extensible ADPCM", riff({chunk("fmt ", fmtBody(2, 1, 8000, 16, true)), data}),
         "WAV: unsupported format 2 with 16 bits"},
        {"six channels", riff({chunk("fmt ", fmtBody(1, 6, 8000, 16)), data}),
         "WAV: 6 channels, only mono or stereo is supported"},
        {"zero channels", riff({chunk("fmt ", fmtBody(1, 0, 8000, 16)), data}),
         "WAV: 0 channels, only mono or stereo is supported"},
        {"rate zero", riff({chunk("fmt ", fmtBody(1, 1, 0, 16)), data}), "WAV: sample rate 0 is outside 1..768000"},
        {"no fmt", riff({data}), "WAV: no fmt chunk"},
        {"no data", riff({fmt16}), "WAV: no data chunk"},
        {"two fmt", riff({fmt16, fmt16, data}), "WAV: more than one fmt chunk"},
        {"fmt too short", shortFmt, "WAV: fmt chunk too short"},
        {"truncated fmt", truncatedFmt, "WAV: truncated fmt chunk"},
        {"truncated data", truncatedData, "WAV: truncated data chunk"},
        {"garbage chunk header", garbageChunk, "WAV: truncated '?",},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string got = errorOf(c.file);
        // rfind with position 0 looks at the start alone, so this asks whether the text begins
        // with the message.
        EXPECT_EQ(got.rfind(c.message, 0), 0u) << got;
    }
}

TEST(AudioClipTest, TruncatedAndGarbledFilesNeverCrash)
{
    const Bytes src = riff({chunk("LIST", Bytes(9, 'a')), chunk("fmt ", fmtBody(1, 2, 8000, 24, true)),
                            chunk("data", Bytes(60, 0x55))});
    // A fixed seed gives the same garbled files on each run, so a failure can be repeated.
    std::mt19937 rng(99);
    int decoded = 0, refused = 0;
    // Runs from the empty file up to and including the whole one, which must decode.
    for (std::size_t len = 0; len <= src.size(); ++len) {
        try {
            AudioClip::decodeWav(Bytes(src.begin(), src.begin() + len), "cut.wav");
            ++decoded;
        } catch (const zq::ContentError&) {
            ++refused;
        }
    }
    for (int round = 0; round < 2000; ++round) {
        Bytes bytes = src;
        // Overwrites one to four bytes; a place may be hit twice or get the value it already had.
        for (int i = 0, n = 1 + static_cast<int>(rng() % 4); i < n; ++i)
            bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        try {
            const AudioClip clip = AudioClip::decodeWav(bytes, "garbled.wav");
            // Whatever the damage did to the header, a clip that decodes must hold whole frames.
            EXPECT_EQ(clip.samples().size() % clip.channels(), 0u);
            ++decoded;
        } catch (const zq::ContentError&) {
            ++refused;
        }
    }
    // Both outcomes must occur, or the loops would have tested one path and not the other.
    EXPECT_GT(decoded, 0);
    EXPECT_GT(refused, 0);
}
