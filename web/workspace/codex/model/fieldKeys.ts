// The free key/value fields of an entry, in insertion order.

/** "<label> <n>" with the first n from 1 upward that is not yet a key. */
export function nextFieldKey(fields: Readonly<Record<string, string>>, label: string): string {
  for (let n = 1; ; n += 1) {
    const key = `${label} ${n}`;
    if (!Object.prototype.hasOwnProperty.call(fields, key)) return key;
  }
}

/** The value moves to the new key, which goes last; a blank, unchanged or taken key changes nothing. */
export function renameFieldKey(fields: Readonly<Record<string, string>>, from: string, to: string): Record<string, string> | null {
  const key = to.trim();
  if (!key || key === from || !Object.prototype.hasOwnProperty.call(fields, from)) return null;
  if (Object.prototype.hasOwnProperty.call(fields, key)) return null;
  const next: Record<string, string> = {};
  for (const [name, value] of Object.entries(fields)) if (name !== from) next[name] = value;
  next[key] = fields[from];
  return next;
}

export function withFieldValue(fields: Readonly<Record<string, string>>, key: string, value: string): Record<string, string> {
  return { ...fields, [key]: value };
}

export function withoutField(fields: Readonly<Record<string, string>>, key: string): Record<string, string> {
  const next = { ...fields };
  delete next[key];
  return next;
}
