// The program's output as text, decoded write by write: UTF-8 whose characters a write may
// split. Most writes of a long paste are a short reply in ASCII, turned into text here: a
// call into TextDecoder costs more than such a reply, and a paste makes one call a turn.
const Short = 256; // bytes: a longer write goes to TextDecoder, which is then the faster

export class OutputText {
  #decoder = new TextDecoder();
  #between = true; // the last write ended between two characters

  /** @param {Uint8Array} bytes */
  decode(bytes) {
    let ascii = this.#between && bytes.length <= Short;
    for (let at = 0; ascii && at < bytes.length; at++) ascii = bytes[at] < 0x80;
    if (bytes.length) this.#between = bytes[bytes.length - 1] < 0x80;
    if (!ascii) return this.#decoder.decode(bytes, { stream: true });
    // One flat string at once: built a character at a time, it is a chain of pieces that
    // every later search of it must first flatten.
    return String.fromCharCode.apply(null, /** @type {number[]} */ (/** @type {unknown} */ (bytes)));
  }
}
