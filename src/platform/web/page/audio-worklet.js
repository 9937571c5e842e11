// The game's sound on the audio thread: a ring of the mixer's sound
// (stereo, at the mixer's rate) by frame of the context's clock. The page
// writes sound ahead of the place played, and over it again from a little
// ahead when the game did something; a place past the sound written is a gap
// (silence), counted for the page's tests.
'use strict';
class SootheOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = options.processorOptions;
    this.rate = o.rate;
    this.step = o.rate / sampleRate;  // mixer frames per output frame
    this.mask = o.ringFrames - 1;
    this.ring = new Float32Array(2 * o.ringFrames);
    this.end = 0;                     // the ring holds sound up to this mixer frame
    this.fed = false;
    this.dry = true;
    this.gaps = 0;
    this.sinceReport = 0;
    this.port.onmessage = (e) => {
      const {at, samples} = e.data;
      const to = at + samples.length / 2;
      const from = Math.max(at, Math.floor(currentFrame * this.step));  // what is played already stays
      for (let f = from; f < to; ++f) {
        const r = (f & this.mask) * 2, s = (f - at) * 2;
        this.ring[r] = samples[s];
        this.ring[r + 1] = samples[s + 1];
      }
      if (to > from) {
        this.end = to;
        this.fed = true;
      }
    };
  }

  process(inputs, outputs) {
    const left = outputs[0][0], right = outputs[0][1] || outputs[0][0];
    const n = left.length;
    for (let i = 0; i < n; ++i) {
      const f = Math.floor((currentFrame + i) * this.step);
      if (f < this.end) {
        const r = (f & this.mask) * 2;
        left[i] = this.ring[r];
        right[i] = this.ring[r + 1];
        this.dry = false;
      } else {
        left[i] = right[i] = 0;
        if (this.fed && !this.dry) ++this.gaps;
        this.dry = true;
      }
    }
    this.sinceReport += n;
    if (this.sinceReport >= sampleRate / 4) {
      this.sinceReport = 0;
      this.port.postMessage({gaps: this.gaps, queued: Math.max(0, this.end - Math.floor(currentFrame * this.step))});
    }
    return true;
  }
}
registerProcessor('soothe-output', SootheOutput);
