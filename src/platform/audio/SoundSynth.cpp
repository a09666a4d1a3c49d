#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "platform/core/Log.h"

namespace zv {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
/// Loudest sample of a one-shot, as a fraction of full scale: a little headroom for the mixer.
constexpr double kPeak = 0.89;
/// A loop is a bed under everything else, so it peaks lower.
constexpr double kLoopPeak = 0.6;
/// A one-shot rises from and falls to silence over these, so that neither end clicks.
constexpr double kFadeIn = 0.002;
constexpr double kFadeOut = 0.012;
/// A loop is rendered this much longer and its overhang crossfaded into its start.
constexpr double kLoopCrossfade = 0.06;

/// Seeded white noise: the same seed always gives the same sequence.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : m_state(seed != 0 ? seed : 0x9e3779b9u) {}
  /// Uniform in [-1, 1].
  double Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<double>(m_state) / 2147483647.5 - 1.0;
  }
  /// Uniform in [a, b].
  double Range(double a, double b) { return a + (b - a) * 0.5 * (Next() + 1.0); }

 private:
  std::uint32_t m_state;
};

/// One-pole low-pass filter.
class LowPass {
 public:
  LowPass(double cutoff, int rate) : m_a(1.0 - std::exp(-kTwoPi * cutoff / rate)) {}
  double operator()(double x) { return m_y += m_a * (x - m_y); }

 private:
  double m_a;
  double m_y = 0.0;
};

/// State-variable filter whose cutoff may change every sample.
class Svf {
 public:
  struct Out {
    double low, band, high;
  };
  Out operator()(double x, double cutoff, double q, int rate) {
    // The filter stays stable only well below the Nyquist rate.
    const double fc = std::clamp(cutoff, 20.0, rate / 6.5);
    const double f = 2.0 * std::sin(std::numbers::pi * fc / rate);
    const double high = x - m_low - m_band / q;
    m_band += f * high;
    m_low += f * m_band;
    return {m_low, m_band, high};
  }

 private:
  double m_low = 0.0;
  double m_band = 0.0;
};

/// A sine whose frequency may change every sample.
class Sweep {
 public:
  double operator()(double freq, int rate) {
    const double out = std::sin(m_phase);
    m_phase = std::fmod(m_phase + kTwoPi * freq / rate, kTwoPi);
    return out;
  }

 private:
  double m_phase = 0.0;
};

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

/// One partial of a tone: frequency ratio and amplitude.
struct Partial {
  double ratio;
  double amp;
};

/// The buffer a recipe writes into, with its timing.
struct Canvas {
  std::vector<double> s;
  int rate = 44100;
  int length = 0;  ///< samples of the finished clip; a loop's canvas runs on past it
  bool loop = false;
  Noise noise{1};

  double Seconds() const { return static_cast<double>(length) / rate; }
  double T(std::size_t i) const { return static_cast<double>(i) / rate; }
  /// A frequency near `freq` that fits whole cycles into a loop, so a loop does not beat
  /// against itself at the seam.
  double Fit(double freq) const {
    if (!loop) return freq;
    const double cycles = std::max(1.0, std::round(freq * Seconds()));
    return cycles / Seconds();
  }

  /// Adds a struck or held tone starting at `start` seconds: partials at ratios of `freq`, a
  /// linear attack, an exponential decay (higher partials die sooner) and, if `stop` is given,
  /// a short release from then on. Partials above the Nyquist limit are left out.
  void Tone(double start, double freq, std::initializer_list<Partial> partials, double amp,
            double attack, double decay, double stop = INFINITY, double release = 0.006,
            double vibrato = 0.0) {
    const auto first = static_cast<std::size_t>(std::max(0.0, start * rate));
    for (const Partial& p : partials) {
      const double f = freq * p.ratio;
      if (f >= 0.45 * rate) continue;
      const double tau = decay / std::sqrt(std::max(1.0, p.ratio));
      for (std::size_t i = first; i < s.size(); ++i) {
        const double t = T(i) - start;
        double env = std::exp(-t / tau) * std::min(1.0, t / attack);
        if (t > stop) {
          const double r = (t - stop) / release;
          if (r >= 1.0) break;
          env *= 1.0 - r;
        }
        const double wobble = vibrato * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
        s[i] += amp * p.amp * env * std::sin(kTwoPi * f * t + wobble * f / 5.5);
      }
    }
  }

  /// Adds a short noisy knock at `start` seconds: a resonance at `freq` over a burst of noise.
  void Knock(double start, double freq, double amp, double decay) {
    Noise burst(static_cast<std::uint32_t>(freq * 131.0 + start * 7919.0) + 17u);
    const auto first = static_cast<std::size_t>(std::max(0.0, start * rate));
    const auto last = std::min(s.size(), first + static_cast<std::size_t>(decay * 8.0 * rate));
    for (std::size_t i = first; i < last; ++i) {
      const double t = T(i) - start;
      s[i] += amp * (std::sin(kTwoPi * freq * t) * std::exp(-t / decay) +
                     0.4 * burst.Next() * std::exp(-t / (decay * 0.3)));
    }
  }
};

void Jetpack(Canvas& c) {
  LowPass roar1(850.0, c.rate), roar2(850.0, c.rate), hissCut(3200.0, c.rate);
  const double rumble = c.Fit(46.0), flutter = c.Fit(9.0), surge = c.Fit(1.0);
  for (std::size_t i = 0; i < c.s.size(); ++i) {
    const double t = c.T(i), w = c.noise.Next();
    const double roar = roar2(roar1(w)) * 4.0;
    const double hiss = (w - hissCut(w)) * 0.12;
    const double gain =
        1.0 + 0.12 * std::sin(kTwoPi * flutter * t) + 0.08 * std::sin(kTwoPi * surge * t);
    const double low = 0.32 * std::sin(kTwoPi * rumble * t) +
                       0.14 * std::sin(kTwoPi * 2.0 * rumble * t + 0.7) +
                       0.05 * std::sin(kTwoPi * 3.0 * rumble * t + 1.9);
    c.s[i] = (roar + hiss) * gain + low;
  }
}

void JetpackStart(Canvas& c) {
  Svf whoosh;
  LowPass tail(160.0, c.rate);
  Sweep thump;
  for (std::size_t i = 0; i < c.s.size(); ++i) {
    const double t = c.T(i), w = c.noise.Next();
    const double bell = std::exp(-std::pow((t - 0.14) / 0.16, 2.0));
    const double cutoff = 250.0 + 3800.0 * bell + 700.0 * std::min(1.0, t / 0.14);
    const auto f = whoosh(w, cutoff, 1.4, c.rate);
    const double env = std::min(1.0, t / 0.04) * std::exp(-t / 0.32);
    const double boom = thump(42.0 + 100.0 * std::exp(-t / 0.07), c.rate) * std::exp(-t / 0.14);
    c.s[i] = (f.low + 0.6 * f.band) * env * 1.6 + boom * 0.7 +
             tail(w) * 3.0 * std::min(1.0, t / 0.1) * std::exp(-t / 0.45);
  }
  for (int k = 0; k < 4; ++k) c.Knock(0.01 + 0.025 * k, c.noise.Range(900.0, 1600.0), 0.18, 0.004);
}

void StartJetpackFx(Canvas& c) {
  // A major arpeggio climbing two octaves, the last note left to ring.
  const double notes[] = {72, 76, 79, 84, 88};
  for (int k = 0; k < 5; ++k) {
    const double f = Midi(notes[k]);
    const double decay = k == 4 ? 0.55 : 0.3;
    const double amp = 0.55 + 0.08 * k;
    c.Tone(0.09 * k, f, {{1.0, 1.0}, {2.0, 0.32}, {3.0, 0.12}, {4.16, 0.05}}, amp, 0.004, decay);
    c.Tone(0.09 * k, f * 1.003, {{1.0, 0.4}}, amp, 0.004, decay);
  }
  Sweep shimmer;
  for (std::size_t i = 0; i < c.s.size(); ++i) {
    const double t = c.T(i);
    const double env = std::sin(std::numbers::pi * std::min(1.0, t / 0.6));
    c.s[i] += 0.08 * env * shimmer(700.0 * std::pow(2.0, t / 0.3), c.rate);
  }
}

void BikeMoving(Canvas& c) {
  // Freewheel ticks at a steady rate that fits the loop; tick k and tick k + count are the
  // same tick, so the overhang matches the start.
  const int count = std::max(1, static_cast<int>(std::lround(11.0 * c.Seconds())));
  const double period = c.Seconds() / count;
  for (int k = 0; k * period < c.T(c.s.size()); ++k) {
    Noise jitter(static_cast<std::uint32_t>(k % count) * 2654435761u + 99u);
    const double accent = k % 2 == 0 || count % 2 == 1 ? 1.0 : 0.8;
    c.Knock(k * period, 3100.0 + jitter.Range(-150.0, 150.0), 0.22 * accent, 0.0045);
    c.Knock(k * period + 0.002, 1850.0, 0.1 * accent, 0.007);
  }
  LowPass roll1(320.0, c.rate), roll2(320.0, c.rate);
  const double wobble = c.Fit(2.3), chain = c.Fit(c.Seconds() > 0 ? count * 4.0 / c.Seconds() : 40);
  for (std::size_t i = 0; i < c.s.size(); ++i) {
    const double t = c.T(i);
    const double hum = roll2(roll1(c.noise.Next())) * 4.5;
    c.s[i] +=
        hum * (0.8 + 0.2 * std::sin(kTwoPi * wobble * t)) + 0.03 * std::sin(kTwoPi * chain * t);
  }
}

/// A bicycle bell: a bright fundamental with inharmonic partials and a slightly detuned twin
/// that makes it shimmer.
void Bell(Canvas& c, double start, double freq, double amp) {
  c.Tone(start, freq, {{1.0, 1.0}, {2.0, 0.25}, {2.76, 0.3}, {5.4, 0.1}}, amp, 0.002, 0.22);
  c.Tone(start, freq * 1.007, {{1.0, 0.6}, {2.76, 0.15}}, amp, 0.002, 0.2);
  c.Knock(start, 4200.0, 0.15 * amp, 0.003);
}

void BicycleRing1(Canvas& c) { Bell(c, 0.0, Midi(88), 0.8); }

void BicycleRing2(Canvas& c) {
  Bell(c, 0.0, Midi(88), 0.75);
  Bell(c, 0.16, Midi(88), 0.65);
}

void Fall(Canvas& c) {
  Sweep thump;
  LowPass crunch(1800.0, c.rate), rumble1(120.0, c.rate), rumble2(120.0, c.rate);
  Svf smack;
  for (std::size_t i = 0; i < c.s.size(); ++i) {
    const double t = c.T(i), w = c.noise.Next();
    c.s[i] = 0.9 * thump(36.0 + 95.0 * std::exp(-t / 0.05), c.rate) * std::exp(-t / 0.18) +
             0.9 * crunch(w) * std::exp(-t / 0.06) +
             0.6 * smack(w, 520.0, 2.0, c.rate).band * std::exp(-t / 0.1) +
             2.5 * rumble2(rumble1(w)) * std::exp(-t / 0.35);
  }
  double when = 0.12;
  for (int k = 0; k < 5 && when < c.Seconds() - 0.05; ++k) {
    c.Knock(when, c.noise.Range(700.0, 1500.0), 0.3 * std::pow(0.7, k), 0.012);
    when += c.noise.Range(0.06, 0.14);
  }
}

void Stick(Canvas& c) {
  Sweep thud;
  Svf slap;
  LowPass cut(2500.0, c.rate);
  for (std::size_t i = 0; i < c.s.size(); ++i) {
    const double t = c.T(i), w = c.noise.Next();
    c.s[i] = 0.9 * thud(68.0 + 110.0 * std::exp(-t / 0.03), c.rate) * std::exp(-t / 0.08) +
             0.8 * slap(w, 900.0, 1.5, c.rate).band * std::exp(-t / 0.03) +
             0.5 * (w - cut(w)) * std::exp(-t / 0.004);
  }
  c.Tone(0.0, 410.0, {{1.0, 1.0}, {2.3, 0.3}}, 0.25, 0.001, 0.05);
}

void Detouch(Canvas& c) {
  Sweep pop, echo;
  Svf air;
  for (std::size_t i = 0; i < c.s.size(); ++i) {
    const double t = c.T(i), w = c.noise.Next();
    const double first = pop(260.0 + 900.0 * (1.0 - std::exp(-t / 0.03)), c.rate) *
                         std::min(1.0, t / 0.002) * std::exp(-t / 0.06);
    const double te = std::max(0.0, t - 0.07);
    const double second = t < 0.07 ? 0.0
                                   : echo(500.0 + 800.0 * (1.0 - std::exp(-te / 0.025)), c.rate) *
                                         std::min(1.0, te / 0.002) * std::exp(-te / 0.05);
    const double release = air(w, 2500.0 - 1700.0 * std::min(1.0, t / 0.3), 2.0, c.rate).band;
    c.s[i] = first + 0.35 * second + 0.25 * release * std::exp(-t / 0.12);
  }
}

void RecordFxFlash(Canvas& c) {
  Svf sweep;
  for (std::size_t i = 0; i < c.s.size(); ++i) {
    const double t = c.T(i);
    const double env = std::min(1.0, t / 0.25) * std::exp(-std::max(0.0, t - 0.45) / 0.2);
    c.s[i] =
        0.5 * env *
        sweep(c.noise.Next(), 400.0 * std::pow(17.5, std::min(1.0, t / 0.6)), 3.0, c.rate).band;
  }
  const std::initializer_list<Partial> brass = {{1, 1.0}, {2, 0.5},  {3, 0.33}, {4, 0.25},
                                                {5, 0.2}, {6, 0.16}, {7, 0.12}, {8, 0.1}};
  // A fast climb up the dominant into a held tonic chord.
  const double lead[] = {67, 72, 76, 79};
  for (int k = 0; k < 4; ++k) c.Tone(0.1 * k, Midi(lead[k]), brass, 0.16, 0.012, 0.5, 0.09, 0.02);
  const double chord[] = {72, 76, 79, 84};
  for (double note : chord) c.Tone(0.42, Midi(note), brass, 0.13, 0.02, 0.75, INFINITY, 0.0, 0.004);
  const double sparkle[] = {96, 98, 100, 103, 105, 108};
  for (int k = 0; k < 7; ++k) {
    const double note = sparkle[static_cast<int>(c.noise.Range(0.0, 5.99))];
    c.Tone(c.noise.Range(0.45, 1.2), Midi(note), {{1.0, 1.0}, {2.0, 0.2}}, 0.12, 0.002, 0.06);
  }
}

void FourPok(Canvas& c) {
  Sweep pop;
  for (std::size_t i = 0; i < c.s.size(); ++i) {
    const double t = c.T(i);
    c.s[i] = 0.8 * pop(300.0 + 700.0 * (1.0 - std::exp(-t / 0.012)), c.rate) *
             std::min(1.0, t / 0.0015) * std::exp(-t / 0.04);
  }
  c.Tone(0.03, Midi(84), {{1.0, 1.0}, {2.0, 0.3}, {3.0, 0.1}}, 0.45, 0.003, 0.12);
  c.Tone(0.09, Midi(91), {{1.0, 1.0}, {2.0, 0.25}, {3.0, 0.08}}, 0.4, 0.003, 0.15);
}

void ButtonClick(Canvas& c) {
  LowPass cut(3000.0, c.rate);
  for (std::size_t i = 0; i < c.s.size(); ++i) {
    const double t = c.T(i), w = c.noise.Next();
    c.s[i] = 0.6 * (w - cut(w)) * std::exp(-t / 0.0015) +
             0.7 * std::sin(kTwoPi * 1800.0 * t) * std::exp(-t / 0.012) +
             0.5 * std::sin(kTwoPi * 620.0 * t) * std::exp(-t / 0.025);
  }
}

void JewelFly(Canvas& c) {
  Svf whoosh;
  const double length = c.Seconds();
  for (std::size_t i = 0; i < c.s.size(); ++i) {
    const double t = c.T(i);
    const double env = std::pow(std::sin(std::numbers::pi * std::min(1.0, t / length)), 1.5);
    c.s[i] = 0.8 * env * whoosh(c.noise.Next(), 1200.0 + 5300.0 * t / length, 2.5, c.rate).band;
  }
  const double pentatonic[] = {100, 102, 105, 107, 109, 112};
  for (int k = 0; k < 6; ++k) {
    const double when = length * (k + 0.3 + c.noise.Range(0.0, 0.4)) / 7.0;
    const double note = pentatonic[static_cast<int>(c.noise.Range(0.0, 5.99))];
    c.Tone(when, Midi(note), {{1.0, 1.0}, {2.0, 0.2}}, 0.22, 0.002, 0.03);
  }
}

void JewelShot(Canvas& c) {
  // The classic coin: a short B then a ringing E a fourth above.
  const std::initializer_list<Partial> coin = {{1.0, 1.0}, {2.0, 0.18}, {3.0, 0.3}, {5.0, 0.12}};
  c.Tone(0.0, Midi(83), coin, 0.55, 0.002, 0.4, 0.07, 0.005);
  c.Tone(0.075, Midi(88), coin, 0.6, 0.002, 0.16);
  c.Tone(0.075, Midi(88) * 1.004, {{1.0, 0.3}}, 0.6, 0.002, 0.16);
}

/// A light loop under the menu and the run: eight bars of four chords at 120 beats a minute, a
/// plucked bass on the beats, a soft arpeggio on the eighths and a brush on the offbeats. Every
/// note ends on its own, so the loop closes without a seam.
void Music(Canvas& c) {
  const double beat = c.Seconds() / 32.0;
  // C, G, A minor and F, twice: roots, then the arpeggio's notes.
  const double roots[4] = {48, 43, 45, 41};
  const double chords[4][4] = {
      {60, 64, 67, 72}, {59, 62, 67, 71}, {60, 64, 69, 72}, {60, 65, 69, 72}};
  const std::initializer_list<Partial> pluck = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}};
  const std::initializer_list<Partial> bell = {{1.0, 1.0}, {2.0, 0.08}, {4.0, 0.03}};
  for (int bar = 0; bar < 8; ++bar) {
    const int chord = bar % 4;
    for (int b = 0; b < 4; ++b) {
      const double at = (bar * 4 + b) * beat;
      c.Tone(at, Midi(roots[chord]), pluck, b == 0 ? 0.5 : 0.36, 0.005, 0.35, beat * 0.9, 0.03);
      c.Knock(at + beat * 0.5, 5200.0, 0.05, 0.02);
      for (int e = 0; e < 2; ++e) {
        const int step = b * 2 + e;
        const double note =
            chords[chord][(step % 4 + (step / 4)) % 4] + (bar % 2 == 1 && step > 5 ? 12 : 0);
        c.Tone(at + e * beat * 0.5, Midi(note), bell, 0.16, 0.004, 0.28, beat * 0.45, 0.04);
      }
    }
  }
}

using Recipe = void (*)(Canvas&);

const std::map<std::string, Recipe>& Recipes() {
  static const std::map<std::string, Recipe> recipes = {
      {"jetpack", Jetpack},
      {"jetpack_start", JetpackStart},
      {"start_jetpack_fx", StartJetpackFx},
      {"bike_moving", BikeMoving},
      {"bicycle_ring1", BicycleRing1},
      {"bicycle_ring2", BicycleRing2},
      {"fall", Fall},
      {"stick", Stick},
      {"detouch", Detouch},
      {"record_fx_flash", RecordFxFlash},
      {"4pok", FourPok},
      {"button_click", ButtonClick},
      {"jewel_fly", JewelFly},
      {"jewel_shot", JewelShot},
      {"music", Music},
  };
  return recipes;
}

std::uint32_t Hash(const std::string& text, std::uint32_t seed) {
  std::uint32_t h = 2166136261u ^ seed;
  for (unsigned char ch : text) {
    h ^= ch;
    h *= 16777619u;
  }
  return h;
}

/// Folds a loop's overhang into its start, so that its last sample leads into its first.
void CloseLoop(std::vector<double>& s, std::size_t length) {
  const std::size_t fade = s.size() - length;
  for (std::size_t i = 0; i < fade; ++i) {
    const double w = static_cast<double>(i) / static_cast<double>(fade);
    s[i] = s[i] * w + s[length + i] * (1.0 - w);
  }
  s.resize(length);
  double mean = 0.0;
  for (double x : s) mean += x;
  mean /= static_cast<double>(std::max<std::size_t>(1, length));
  for (double& x : s) x -= mean;
}

void FadeEnds(std::vector<double>& s, int rate) {
  const std::size_t n = s.size();
  const auto in = std::min(n / 8, static_cast<std::size_t>(kFadeIn * rate) + 1);
  const auto out = std::min(n / 4, static_cast<std::size_t>(kFadeOut * rate) + 1);
  for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<double>(i) / in;
  for (std::size_t i = 0; i < out && i < n; ++i) {
    const double w = static_cast<double>(i) / out;
    s[n - 1 - i] *= w * w;
  }
}

std::vector<std::int16_t> Quantise(const std::vector<double>& s, double target) {
  double peak = 0.0;
  for (double x : s) peak = std::max(peak, std::fabs(x));
  const double gain = peak > 1e-9 ? target / peak : 0.0;
  std::vector<std::int16_t> out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double v = std::clamp(s[i] * gain, -1.0, 1.0) * 32767.0;
    out[i] = static_cast<std::int16_t>(std::lround(v));
  }
  return out;
}

}  // namespace

SoundSynth::SoundSynth(int sampleRate, std::uint32_t seed)
    : m_rate(std::clamp(sampleRate, kMinRate, kMaxRate)), m_seed(seed) {
  if (m_rate != sampleRate) {
    Log::Warn("Sound synth: sample rate {} Hz is out of range; using {} Hz", sampleRate, m_rate);
  }
}

void SoundSynth::Build(const std::vector<ClipRequest>& clips) {
  for (const ClipRequest& request : clips) {
    if (!HasRecipe(request.name)) {
      Log::Warn("Sound synth: no recipe for \"{}\"; it stays silent", request.name);
      continue;
    }
    if (!(request.length >= kMinLength && request.length <= kMaxLength)) {
      Log::Warn("Sound synth: \"{}\" length {} s is out of range; held to {}..{} s", request.name,
                request.length, kMinLength, kMaxLength);
    }
    m_clips[request.name] = {Make(request.name, request.length, request.loop, m_rate, m_seed),
                             request.loop};
  }
}

const std::vector<std::int16_t>* SoundSynth::Find(const std::string& name) const {
  const auto it = m_clips.find(name);
  return it == m_clips.end() ? nullptr : &it->second.samples;
}

bool SoundSynth::Loops(const std::string& name) const {
  const auto it = m_clips.find(name);
  return it != m_clips.end() && it->second.loop;
}

const std::vector<std::string>& SoundSynth::Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (const auto& [key, recipe] : Recipes()) out.push_back(key);
    return out;
  }();
  return keys;
}

bool SoundSynth::HasRecipe(const std::string& name) { return Recipes().contains(name); }

std::vector<std::int16_t> SoundSynth::Make(const std::string& name, double length, bool loop,
                                           int sampleRate, std::uint32_t seed) {
  const auto recipe = Recipes().find(name);
  if (recipe == Recipes().end()) return {};
  const int rate = std::clamp(sampleRate, kMinRate, kMaxRate);
  // NaN fails both comparisons and ends on the shortest length.
  const double seconds = length >= kMinLength ? std::min(length, kMaxLength) : kMinLength;
  Canvas canvas;
  canvas.rate = rate;
  canvas.length = static_cast<int>(std::lround(seconds * rate));
  canvas.loop = loop;
  canvas.noise = Noise(Hash(name, seed));
  const auto overhang = loop
                            ? std::min<std::size_t>(static_cast<std::size_t>(kLoopCrossfade * rate),
                                                    static_cast<std::size_t>(canvas.length) / 3)
                            : 0;
  canvas.s.assign(static_cast<std::size_t>(canvas.length) + overhang, 0.0);
  recipe->second(canvas);
  if (loop) {
    CloseLoop(canvas.s, static_cast<std::size_t>(canvas.length));
  } else {
    FadeEnds(canvas.s, rate);
  }
  return Quantise(canvas.s, loop ? kLoopPeak : kPeak);
}

}  // namespace zv
