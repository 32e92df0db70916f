// Stand-ins for the AI providers and the local model runner: one HTTP server
// on 127.0.0.1 that answers every provider's chat path in that provider's
// stream dialect, the runner's model list and the balance look-ups, answers
// CORS preflights as the real hosts do, records every request, and plays
// scripted answers (split chunks, slow streams, rate limits, billing refusals,
// hangs) for the tests of the client, the browser suites and the desktop suite.
import { createServer } from 'node:http';

export const PROVIDERS = ['OpenRouter', 'OpenAI', 'Anthropic', 'Gemini', 'Ollama'];

/** Each provider's origin setting, as the builds read it from the environment. */
export const ORIGIN_SETTINGS = {
  OpenRouter: 'QS_OPENROUTER_ORIGIN',
  OpenAI: 'QS_OPENAI_ORIGIN',
  Anthropic: 'QS_ANTHROPIC_ORIGIN',
  Gemini: 'QS_GEMINI_ORIGIN',
  Ollama: 'QS_OLLAMA_ORIGIN',
};

// The runner shares OpenAI's path; it is told apart by the placeholder bearer it is sent.
const RUNNER_BEARER = 'Bearer ollama';

const ROUTES = [
  { method: 'POST', path: '/api/v1/chat/completions', kind: 'chat', provider: () => 'OpenRouter' },
  { method: 'POST', path: '/v1beta/openai/chat/completions', kind: 'chat', provider: () => 'Gemini' },
  { method: 'POST', path: '/v1/messages', kind: 'chat', provider: () => 'Anthropic' },
  { method: 'POST', path: '/v1/chat/completions', kind: 'chat', provider: (req) => (req.headers.authorization === RUNNER_BEARER ? 'Ollama' : 'OpenAI') },
  { method: 'GET', path: '/api/tags', kind: 'tags', provider: () => 'Ollama' },
  { method: 'GET', path: '/api/v1/auth/key', kind: 'balance', provider: () => 'OpenRouter' },
  { method: 'GET', path: '/v1/dashboard/billing/credit_grants', kind: 'balance', provider: () => 'OpenAI' },
];

export const DEFAULT_REPLY = 'Hello from the stand-in.';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Splits a text into a few pieces at word boundaries, so a reply streams as several events. */
export function piecesOf(text) {
  const words = text.match(/\S+\s*/g) ?? [text];
  const pieces = [];
  for (let i = 0; i < words.length; i += 2) pieces.push(words.slice(i, i + 2).join(''));
  return pieces.length ? pieces : [''];
}

const openAiEvent = (content) => `data: ${JSON.stringify({ choices: [{ index: 0, delta: { content } }] })}\n\n`;
const anthropicEvent = (type, data) => `event: ${type}\ndata: ${JSON.stringify({ type, ...data })}\n\n`;

/** The stream of events one reply becomes in a provider's dialect. */
export function streamEvents(provider, pieces) {
  if (provider === 'Anthropic') {
    return [
      anthropicEvent('message_start', { message: { id: 'msg_standin', role: 'assistant', content: [] } }),
      anthropicEvent('content_block_start', { index: 0, content_block: { type: 'text', text: '' } }),
      anthropicEvent('ping', {}),
      ...pieces.map((text) => anthropicEvent('content_block_delta', { index: 0, delta: { type: 'text_delta', text } })),
      anthropicEvent('content_block_stop', { index: 0 }),
      anthropicEvent('message_delta', { delta: { stop_reason: 'end_turn' } }),
      anthropicEvent('message_stop', {}),
    ];
  }
  const first = `data: ${JSON.stringify({ choices: [{ index: 0, delta: { role: 'assistant' } }] })}\n\n`;
  // OpenRouter keeps the connection warm with comment lines.
  const comment = provider === 'OpenRouter' ? [': OPENROUTER PROCESSING\n\n'] : [];
  return [...comment, first, ...pieces.map(openAiEvent), 'data: [DONE]\n\n'];
}

function corsHeaders(req) {
  return {
    'access-control-allow-origin': req.headers.origin ?? '*',
    'access-control-allow-methods': 'GET, POST, OPTIONS',
    'access-control-allow-headers': req.headers['access-control-request-headers'] ?? '*',
    'access-control-max-age': '600',
    vary: 'Origin',
  };
}

function slicesOf(bytes, size) {
  return Array.from({ length: Math.ceil(bytes.length / size) }, (_, i) => bytes.subarray(i * size, (i + 1) * size));
}

async function readBody(req) {
  const chunks = [];
  for await (const chunk of req) chunks.push(chunk);
  const text = Buffer.concat(chunks).toString('utf8');
  try {
    return text ? JSON.parse(text) : null;
  } catch {
    return text;
  }
}

/**
 * Starts the stand-in. Answers are scripted per provider with `enqueue`; a
 * chat request with nothing queued gets the default answer.
 *
 * An answer is one of:
 *  - { text?, pieces?, splitEvery?, delayMs?, holdOpen? }: a streamed reply,
 *    in `pieces` (else `text` cut at words); `splitEvery` writes the bytes in
 *    slices of that size, cutting events and lines; `delayMs` waits between
 *    writes; `holdOpen` never ends the stream; `dropAfter` cuts the
 *    connection after that many writes.
 *  - { status, message?, code?, retryAfter?, rawBody? }: an error answer with
 *    the providers' {error: {message, code}} body (or `rawBody` as it is).
 *  - { hang: true }: accepts the request and never answers.
 *  - { drop: true }: closes the connection without an answer.
 */
export async function startAiStandIn({ port = 0 } = {}) {
  const queues = new Map();
  let fallback = { text: DEFAULT_REPLY };
  let models = ['llama3.1:8b', 'qwen2.5:14b'];
  const balances = { OpenRouter: { data: { limit_remaining: 12.5 } }, OpenAI: { total_available: 7.25 } };
  let preflightRefused = false;
  const requests = [];
  const preflights = [];
  const waiters = [];
  const open = new Set();

  const nextAnswer = (provider) => {
    for (const key of [provider, '*']) {
      const queue = queues.get(key);
      if (queue?.length) return queue.shift();
    }
    return fallback;
  };

  const notify = () => {
    for (const waiter of [...waiters]) {
      if (requests.length >= waiter.count) {
        waiters.splice(waiters.indexOf(waiter), 1);
        waiter.resolve(requests.slice());
      }
    }
  };

  async function answerChat(req, res, provider, answer) {
    const cors = corsHeaders(req);
    if (answer.drop) {
      req.socket.destroy();
      return;
    }
    if (answer.hang) return;
    if (answer.status) {
      const headers = { ...cors, 'content-type': 'application/json' };
      if (answer.retryAfter !== undefined) headers['retry-after'] = String(answer.retryAfter);
      const body = answer.rawBody ?? JSON.stringify({ error: { message: answer.message ?? `stand-in error ${answer.status}`, code: answer.code ?? null } });
      res.writeHead(answer.status, headers).end(body);
      return;
    }
    res.writeHead(200, { ...cors, 'content-type': 'text/event-stream', 'cache-control': 'no-cache', connection: 'keep-alive' });
    const events = streamEvents(provider, answer.pieces ?? piecesOf(answer.text ?? DEFAULT_REPLY));
    const writes = answer.splitEvery ? slicesOf(Buffer.from(events.join(''), 'utf8'), answer.splitEvery) : events;
    for (const [index, write] of writes.entries()) {
      if (res.destroyed) return;
      if (answer.dropAfter === index) {
        req.socket.destroy();
        return;
      }
      res.write(write);
      if (answer.delayMs) await sleep(answer.delayMs);
    }
    if (!answer.holdOpen) res.end();
  }

  const server = createServer(async (req, res) => {
    open.add(res);
    res.on('close', () => open.delete(res));
    const url = new URL(req.url ?? '/', 'http://127.0.0.1');
    if (req.method === 'OPTIONS') {
      preflights.push({ path: url.pathname, origin: req.headers.origin ?? null, method: req.headers['access-control-request-method'] ?? null, headers: req.headers['access-control-request-headers'] ?? '' });
      if (preflightRefused) res.writeHead(403).end();
      else res.writeHead(204, corsHeaders(req)).end();
      return;
    }
    const route = ROUTES.find((r) => r.method === req.method && r.path === url.pathname);
    if (!route) {
      res.writeHead(404, corsHeaders(req)).end();
      return;
    }
    const provider = route.provider(req);
    const body = req.method === 'POST' ? await readBody(req) : null;
    requests.push({ provider, kind: route.kind, method: req.method, path: url.pathname, headers: { ...req.headers }, body, at: Date.now() });
    notify();
    if (route.kind === 'tags') {
      res.writeHead(200, { ...corsHeaders(req), 'content-type': 'application/json' }).end(JSON.stringify({ models: models.map((name) => ({ name })) }));
      return;
    }
    if (route.kind === 'balance') {
      res.writeHead(200, { ...corsHeaders(req), 'content-type': 'application/json' }).end(JSON.stringify(balances[provider] ?? {}));
      return;
    }
    await answerChat(req, res, provider, nextAnswer(provider));
  });

  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  const origin = `http://127.0.0.1:${server.address().port}`;

  return {
    origin,
    port: server.address().port,
    /** Every provider at this stand-in, as the client takes them. */
    origins: Object.fromEntries(PROVIDERS.map((p) => [p, origin])),
    /** The build settings that point every provider here. */
    env: Object.fromEntries(PROVIDERS.map((p) => [ORIGIN_SETTINGS[p], origin])),
    requests,
    preflights,
    chatRequests: (provider) => requests.filter((r) => r.kind === 'chat' && (!provider || r.provider === provider)),
    /** Queues answers for the next chat requests of `provider` ("*" for any). */
    enqueue(provider, ...answers) {
      if (!queues.has(provider)) queues.set(provider, []);
      queues.get(provider).push(...answers);
    },
    setDefault(answer) {
      fallback = answer;
    },
    setModels(names) {
      models = [...names];
    },
    setBalance(provider, body) {
      balances[provider] = body;
    },
    refusePreflight(flag = true) {
      preflightRefused = flag;
    },
    /** Resolves with the requests once at least `count` have arrived. */
    waitForRequests(count, timeoutMs = 20000) {
      if (requests.length >= count) return Promise.resolve(requests.slice());
      return new Promise((resolve, reject) => {
        const waiter = { count, resolve };
        waiters.push(waiter);
        setTimeout(() => {
          const at = waiters.indexOf(waiter);
          if (at < 0) return;
          waiters.splice(at, 1);
          reject(new Error(`stand-in saw ${requests.length} of ${count} requests`));
        }, timeoutMs).unref?.();
      });
    },
    reset() {
      queues.clear();
      requests.length = 0;
      preflights.length = 0;
      fallback = { text: DEFAULT_REPLY };
      preflightRefused = false;
    },
    close() {
      for (const res of open) res.destroy();
      return new Promise((resolve) => server.close(() => resolve()));
    },
  };
}
