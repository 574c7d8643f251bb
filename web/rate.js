// The page's steps and pictures a second in headless Chromium (SwiftShader's software WebGL,
// as the browser tests run it), on the browser's own display clock:
//   node web/rate.js [--rounds 3] [--seconds 8] [--query resolution=auto]
// after `scripts/web build`. Each round opens the page afresh, lets it play 120 steps, then
// counts Module.mirageFrames (steps) and Module.miragePictures (pictures shown) over the
// round's seconds. Pin it with taskset: Chromium and its GPU process keep the cores given.
import { launch, open, dist, requireBuild, serve, sleep, waitFrames } from './tests/support.js';

const options = { rounds: 3, seconds: 8, query: '' };
const args = process.argv.slice(2);
for (let i = 0; i < args.length; i += 2) {
  const name = args[i].replace(/^--/, '');
  if (!(name in options) || args[i + 1] === undefined) {
    console.error(`rate.js: unknown or incomplete argument ${args[i]}`);
    process.exit(2);
  }
  options[name] = name === 'query' ? args[i + 1] : Number(args[i + 1]);
}

requireBuild();
const server = await serve(dist);
const browser = await launch();
try {
  console.log('round steps/s pictures/s');
  for (let round = 1; round <= options.rounds; ++round) {
    const { page, pageErrors } = await open(browser, server.url + (options.query ? `?${options.query}` : ''));
    await waitFrames(page, 120, 120000);
    const count = () => page.evaluate(() => ({
      steps: Module.mirageFrames, pictures: Module.miragePictures, ms: performance.now() }));
    const from = await count();
    await sleep(options.seconds * 1000);
    const to = await count();
    if (pageErrors.length) throw new Error(pageErrors.join('\n'));
    const perSecond = (n) => ((n * 1000) / (to.ms - from.ms)).toFixed(1);
    console.log(`${round} ${perSecond(to.steps - from.steps)} ${perSecond(to.pictures - from.pictures)}`);
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
