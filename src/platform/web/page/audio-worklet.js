// The game's sound on the audio thread: the page posts what the mixer made
// (stereo interleaved, at the mixer's rate) once a frame; this plays it from a
// queue, so a slow or late frame costs no gap while the queue holds. A queue
// that runs dry waits for sound again before it plays on, and waits for more
// each time (up to a limit), so a slow phone soon plays steadily while a fast
// one keeps its sound prompt; one that grows past its bound drops its oldest
// sound, so nothing plays late.
'use strict';
class SootheOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = options.processorOptions;
    this.step = o.rate / sampleRate;           // mixer frames per output frame
    this.start = Math.round(o.startSeconds * o.rate);
    this.startMost = Math.round(o.startMostSeconds * o.rate);
    this.startStep = Math.round(0.04 * o.rate);
    this.over = Math.round(o.overSeconds * o.rate);  // the bound: start + this
    this.chunks = [];
    this.at = 0;                               // frame position in chunks[0]
    this.queued = 0;                           // mixer frames waiting
    this.playing = false;
    this.gaps = 0;
    this.fed = false;
    this.sinceReport = 0;
    this.port.onmessage = (e) => {
      const c = e.data;
      this.chunks.push(c);
      this.queued += c.length / 2;
      this.fed = true;
      while (this.queued - this.chunks[0].length / 2 + this.at > this.start + this.over && this.chunks.length > 1) {
        this.queued -= this.chunks[0].length / 2 - this.at;
        this.chunks.shift();
        this.at = 0;
      }
    };
  }

  process(inputs, outputs) {
    const left = outputs[0][0], right = outputs[0][1] || outputs[0][0];
    const n = left.length;
    if (!this.playing && this.queued >= this.start) this.playing = true;
    for (let i = 0; i < n; ++i) {
      if (!this.playing || this.chunks.length === 0) {
        left[i] = right[i] = 0;
        continue;
      }
      const c = this.chunks[0];
      const f = Math.floor(this.at);
      left[i] = c[2 * f];
      right[i] = c[2 * f + 1];
      this.at += this.step;
      const used = Math.floor(this.at) - f;
      this.queued -= used;
      if (Math.floor(this.at) * 2 >= c.length) {
        this.at -= c.length / 2;
        this.chunks.shift();
        if (this.chunks.length === 0) {
          // Ran dry: a gap, until enough sound is queued again.
          this.playing = false;
          this.queued = 0;
          this.at = 0;
          if (this.fed) {
            ++this.gaps;
            this.start = Math.min(this.startMost, this.start + this.startStep);
          }
        }
      }
    }
    this.sinceReport += n;
    if (this.sinceReport >= sampleRate / 4) {
      this.sinceReport = 0;
      this.port.postMessage({gaps: this.gaps, queued: this.queued, start: this.start});
    }
    return true;
  }
}
registerProcessor('soothe-output', SootheOutput);
