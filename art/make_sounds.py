#!/usr/bin/env python3
"""Synthesises the game's sound effects.

  a/music/btn.wav       the button click: a soft wooden "tock", under 80 ms
  a/music/d1..d8.mp3    the dot tones: a major pentatonic scale over one and a half
                        octaves (C5 D5 E5 G5 A5 C6 D6 E6) in a marimba-like timbre; the
                        stroke climbs it one step a line and starts again at the bottom
                        after the top, and any two neighbours sound well together
  a/music/pass.mp3      the pass: the same bars struck quickly up a major chord above the
                        scale (G5 C6 E6 G6), the last one left to ring, so it reads as the
                        stroke's own tones arriving
  a/music/refuse.wav    a step the rules refuse (a one-way line traced against its
                        way): a low, muffled double knock well below the dot tones,
                        so it reads as "not this way" and never as one more step

Everything is computed here with the standard library (wave, math, random with a fixed
seed, so a rerun gives the same files). The tones and the pass are encoded with lame at 32 kHz and
48 kbit/s: every partial of the bars (up to 12.9 kHz) still fits, and the decoded tones
stay within 38-43 dB of the computed ones (96 kbit/s at 44.1 kHz gave 46-55 dB at twice
the size; 40 kbit/s fell to 34 dB). The two short sounds are IMA ADPCM WAV files, four
bits a sample, which SDL's WAV reader decodes: a quarter of 16-bit PCM's size.
Usage: python3 art/make_sounds.py [resources folder]   (default: ../Resources)
"""
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
PEAK = 0.82  # normalised peak, a little under full scale so playback never clips

# Equal-tempered frequencies of the eight dot tones.
TONES = [523.25, 587.33, 659.26, 783.99, 880.00, 1046.50, 1174.66, 1318.51]

# Partials of a struck bar: (ratio to the fundamental, amplitude, decay time constant in
# seconds). A marimba bar's first overtones lie near 4x and 10x and die quickly, which
# gives the soft wooden attack; the faint octave adds a touch of bell.
PARTIALS = [(1.0, 1.00, 0.23), (2.0, 0.10, 0.12), (3.93, 0.22, 0.045), (9.8, 0.05, 0.015)]


def envelope_edges(samples, fade_in, fade_out):
    """Raised-cosine fades at both ends so no tone starts or stops with a click."""
    n_in = max(1, int(fade_in * RATE))
    n_out = max(1, int(fade_out * RATE))
    for i in range(min(n_in, len(samples))):
        samples[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_in)
    for i in range(min(n_out, len(samples))):
        samples[-1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_out)
    return samples


def normalise(samples, peak=PEAK):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def dot_tone(freq, seconds=0.75):
    # The ear hears high tones as louder, so the upper notes are set a little softer.
    peak = PEAK * (1.0 - 0.16 * math.log2(freq / TONES[0]) / math.log2(TONES[-1] / TONES[0]))
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        v = 0.0
        for ratio, amp, tau in PARTIALS:
            f = freq * ratio
            if f < RATE / 2.2:  # keep every partial well below the Nyquist limit
                v += amp * math.exp(-t / tau) * math.sin(2 * math.pi * f * t)
        out.append(v)
    return normalise(envelope_edges(out, 0.003, 0.06), peak)


# The pass chime: (start in seconds, frequency, how much longer than a dot tone it rings).
PASS_NOTES = [(0.0, 783.99, 0.6), (0.075, 1046.50, 0.6), (0.15, 1318.51, 0.7), (0.225, 1567.98, 1.5)]


def pass_chime(seconds=1.1):
    out = [0.0] * int(seconds * RATE)
    for start, freq, ring in PASS_NOTES:
        first = int(start * RATE)
        for i in range(first, len(out)):
            t = (i - first) / RATE
            v = 0.0
            for ratio, amp, tau in PARTIALS:
                f = freq * ratio
                if f < RATE / 2.2:
                    v += amp * math.exp(-t / (tau * ring)) * math.sin(2 * math.pi * f * t)
            out[i] += v
    return normalise(envelope_edges(out, 0.003, 0.08), PEAK * 0.9)


def click(seconds=0.055):
    rnd = random.Random(7)
    out = []
    phase = 0.0
    noise = 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        # A short tone that drops in pitch, plus a breath of smoothed noise at the
        # strike: soft, not a sharp digital tick.
        f = 1250 + 700 * math.exp(-t / 0.006)
        phase += 2 * math.pi * f / RATE
        noise = 0.7 * noise + 0.3 * rnd.uniform(-1, 1)
        v = math.sin(phase) * math.exp(-t / 0.011) + 0.35 * noise * math.exp(-t / 0.002)
        out.append(v)
    return normalise(envelope_edges(out, 0.0008, 0.012), 0.55)


def refuse(seconds=0.26):
    # Two soft knocks a fifth apart going down (G3 then C3): low, short and damped,
    # with no bright overtone, so it cannot be mistaken for a dot tone.
    out = [0.0] * int(seconds * RATE)
    for start, freq in ((0.0, 196.00), (0.11, 130.81)):
        first = int(start * RATE)
        for i in range(first, len(out)):
            t = (i - first) / RATE
            out[i] += (math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(2 * math.pi * 2 * freq * t)) * \
                math.exp(-t / 0.05)
    return normalise(envelope_edges(out, 0.002, 0.03), 0.6)


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767)))
                          for s in samples)
        w.writeframes(frames)


# IMA ADPCM: each sample is a 4-bit step from the one before, on a scale of 89 step sizes
# that grows or shrinks with each code.
IMA_STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66,
    73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408,
    449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066,
    2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794,
    32767]
IMA_INDEX_CHANGE = [-1, -1, -1, -1, 2, 4, 6, 8]
IMA_BLOCK = 512  # bytes a block, mono: a 4-byte header and 1016 codes


def ima_step(predicted, index, code):
    """The decoder's next sample and step index after one code (the encoder runs the same)."""
    step = IMA_STEPS[index]
    delta = step >> 3
    if code & 4:
        delta += step
    if code & 2:
        delta += step >> 1
    if code & 1:
        delta += step >> 2
    predicted += -delta if code & 8 else delta
    predicted = max(-32768, min(32767, predicted))
    index = max(0, min(88, index + IMA_INDEX_CHANGE[code & 7]))
    return predicted, index


def ima_encode_block(pcm, index):
    """One block: the first sample as it is, then a code a sample, each the nearest step."""
    predicted = pcm[0]
    out = bytearray(struct.pack("<hBB", predicted, index, 0))
    codes = []
    for sample in pcm[1:]:
        best = min(range(16), key=lambda c: abs(sample - ima_step(predicted, index, c)[0]))
        predicted, index = ima_step(predicted, index, best)
        codes.append(best)
    samples_per_block = (IMA_BLOCK - 4) * 2 + 1
    codes += [0] * (samples_per_block - 1 - len(codes))  # a short last block: silence after
    for i in range(0, len(codes), 2):
        out.append(codes[i] | (codes[i + 1] << 4))  # the earlier sample in the low nibble
    return bytes(out), index


def write_adpcm_wav(path, samples):
    pcm = [int(round(max(-1.0, min(1.0, s)) * 32767)) for s in samples]
    per_block = (IMA_BLOCK - 4) * 2 + 1
    data = bytearray()
    index = 0
    for first in range(0, len(pcm), per_block):
        block, index = ima_encode_block(pcm[first:first + per_block], index)
        data += block
    blocks = len(data) // IMA_BLOCK
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, RATE, RATE * IMA_BLOCK // per_block, IMA_BLOCK, 4, 2, per_block)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt +
            b"fact" + struct.pack("<II", 4, len(pcm)) +
            b"data" + struct.pack("<I", blocks * IMA_BLOCK) + bytes(data))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def encode_mp3(wav_path, mp3_path):
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-q", "0", "-b", "48",
                    "--resample", "32", wav_path, mp3_path], check=True)


def main():
    global RATE
    here = os.path.dirname(os.path.abspath(__file__))
    res = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "Resources")
    music = os.path.join(res, "a", "music")
    os.makedirs(music, exist_ok=True)
    if shutil.which("lame") is None:
        sys.exit("lame is needed to encode the dot tones (apt-get install lame)")

    write_adpcm_wav(os.path.join(music, "btn.wav"), click())
    write_adpcm_wav(os.path.join(music, "refuse.wav"), refuse())
    # The tones are computed at the rate they are stored at, so lame need not resample.
    RATE = 32000
    with tempfile.TemporaryDirectory() as tmp:
        for n, freq in enumerate(TONES, start=1):
            wav = os.path.join(tmp, "d%d.wav" % n)
            write_wav(wav, dot_tone(freq))
            encode_mp3(wav, os.path.join(music, "d%d.mp3" % n))
        wav = os.path.join(tmp, "pass.wav")
        write_wav(wav, pass_chime())
        encode_mp3(wav, os.path.join(music, "pass.mp3"))
    print("sounds written to", os.path.normpath(music))


if __name__ == "__main__":
    main()
