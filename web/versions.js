// A file's version: the first 12 hex digits of its SHA-256. The page asks for its files as
// NAME?v=VERSION, so a new build is a new address and the old one may be kept for ever.
import { createHash } from 'node:crypto';

export const fileVersion = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 12);

// The encodings written beside each file, best first, with the suffix of their copy.
export const encodings = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];
