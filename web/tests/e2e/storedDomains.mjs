// A persistence domain as the page's local storage holds it, whatever its
// layout: one envelope under `quillstead:db:<domain>`, or (the scenes, the scene texts)
// one envelope per record under `quillstead:db:<domain>/<id>`, with records
// of the older whole-list key not yet moved. Each function runs in the page:
// pass it to page.evaluate / waitForFunction, or embed storedDomainExpression.

/** The domain's data (a list, or an object), or undefined when nothing is stored. */
export function storedDomainData(domain) {
  const key = `quillstead:db:${domain}`;
  const parse = (text) => {
    try {
      return text === null ? undefined : JSON.parse(text);
    } catch {
      return undefined;
    }
  };
  const envelope = parse(localStorage.getItem(key));
  const whole = envelope?.data;
  const records = [];
  for (let i = 0; i < localStorage.length; i += 1) {
    const k = localStorage.key(i);
    if (!k || !k.startsWith(`${key}/`)) continue;
    const one = parse(localStorage.getItem(k));
    if (one && one.data) records.push({ seq: typeof one.seq === 'number' ? one.seq : Infinity, data: one.data });
  }
  if (records.length === 0) return whole;
  const own = new Set(records.map((r) => r.data.id));
  // A migration short of room keeps each old record's place beside the shrunk list.
  const older = (Array.isArray(whole) ? whole : []).map((data, i) => ({ seq: envelope.seqs?.[i] ?? i, data })).filter((r) => !own.has(r.data?.id));
  return [...records, ...older].sort((a, b) => a.seq - b.seq || String(a.data.id).localeCompare(String(b.data.id))).map((r) => r.data);
}

/** Every stored text of the domain joined, for checks that a word reached the store. */
export function storedDomainText(domain) {
  const key = `quillstead:db:${domain}`;
  const texts = [];
  for (let i = 0; i < localStorage.length; i += 1) {
    const k = localStorage.key(i);
    if (k === key || (k && k.startsWith(`${key}/`))) texts.push(localStorage.getItem(k) ?? '');
  }
  return texts.join('\n');
}

/** A page expression for the domain's data (`data`) or joined texts (`text`), for string evaluations. */
export function storedDomainExpression(domain, what = 'data') {
  const fn = what === 'text' ? storedDomainText : storedDomainData;
  return `(${fn.toString()})(${JSON.stringify(domain)})`;
}

/** An init script giving every page `window.__qsStoredData(domain)` and `window.__qsStoredText(domain)`. */
export const STORED_DOMAIN_READERS = `window.__qsStoredData = ${storedDomainData.toString()}; window.__qsStoredText = ${storedDomainText.toString()};`;
