// Where the backdrop picture is painted: in a worker where the web view has
// one with an offscreen canvas, in the window when that worker cannot answer.
import type { BackdropRequest } from './backdropPicture';

const REQUEST: BackdropRequest = { id: 3, width: 40, height: 30, variables: { '--qs-bg': '#0e0e18' } };

class FakeWorker {
  static made: FakeWorker[] = [];
  static answer: (request: BackdropRequest, worker: FakeWorker) => void = () => {};
  onmessage: ((event: { data: unknown }) => void) | null = null;
  onerror: ((event: { message: string; preventDefault: () => void }) => void) | null = null;
  posted: unknown[] = [];
  terminated = false;
  constructor() {
    FakeWorker.made.push(this);
  }
  postMessage(message: BackdropRequest) {
    this.posted.push(message);
    queueMicrotask(() => FakeWorker.answer(message, this));
  }
  terminate() {
    this.terminated = true;
  }
}

/** The window's own canvas, as far as painting and encoding go. */
function windowCanvas() {
  const ctx = { clearRect() {}, fillRect() {}, fillStyle: '', createRadialGradient: () => ({ addColorStop() {} }), createLinearGradient: () => ({ addColorStop() {} }) };
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(ctx as unknown as CanvasRenderingContext2D);
  vi.spyOn(HTMLCanvasElement.prototype, 'toBlob').mockImplementation((done: BlobCallback) => done(new Blob(['png'], { type: 'image/png' })));
}

describe('the backdrop picture', () => {
  beforeEach(() => {
    vi.resetModules();
    FakeWorker.made = [];
    vi.stubGlobal('Worker', FakeWorker);
    vi.stubGlobal('OffscreenCanvas', class {});
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it('is painted by a worker, given the colours the window read, and the worker goes with its answer', async () => {
    FakeWorker.answer = (request, worker) => worker.onmessage?.({ data: { id: request.id, url: 'data:image/png;base64,AAAA' } });
    const { paintBackdropPicture } = await import('./backdropPicture');
    await expect(paintBackdropPicture(document, REQUEST)).resolves.toBe('data:image/png;base64,AAAA');
    expect(FakeWorker.made).toHaveLength(1);
    expect(FakeWorker.made[0].posted).toEqual([REQUEST]);
    expect(FakeWorker.made[0].terminated).toBe(true);
  });

  it.each([
    ['fails to start', (_request: BackdropRequest, worker: FakeWorker) => worker.onerror?.({ message: 'no module workers', preventDefault() {} })],
    ['answers with an error', (request: BackdropRequest, worker: FakeWorker) => worker.onmessage?.({ data: { id: request.id, error: 'no 2d context' } })],
  ])('is painted in the window when the worker %s, and no worker is asked again', async (_what, answer) => {
    FakeWorker.answer = answer;
    windowCanvas();
    const { paintBackdropPicture } = await import('./backdropPicture');
    await expect(paintBackdropPicture(document, REQUEST)).resolves.toMatch(/^data:image\/png;base64,/);
    await expect(paintBackdropPicture(document, REQUEST)).resolves.toMatch(/^data:image\/png;base64,/);
    expect(FakeWorker.made).toHaveLength(1);
  });

  it('is painted in the window where there is no offscreen canvas', async () => {
    vi.stubGlobal('OffscreenCanvas', undefined);
    windowCanvas();
    const { paintBackdropPicture } = await import('./backdropPicture');
    await expect(paintBackdropPicture(document, REQUEST)).resolves.toMatch(/^data:image\/png;base64,/);
    expect(FakeWorker.made).toHaveLength(0);
  });
});
