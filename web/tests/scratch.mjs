// A folder of the tests' own under the system's temporary folder, removed as the process
// ends, however the tests went: a browser's profile, a download, the native tool's files.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

/** @type {string[]} */
const made = [];
process.on('exit', () => {
  for (const folder of made) fs.rmSync(folder, { recursive: true, force: true });
});

/**
 * A fresh folder whose name begins with `prefix`.
 * @param {string} prefix
 */
export function scratchFolder(prefix) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  made.push(folder);
  return folder;
}
