/** Tooltip of a codex link or highlight: "label — description", the label alone, or "". */
export function codexTooltip(label: unknown, description: unknown): string {
  const name = typeof label === 'string' ? label : '';
  const about = typeof description === 'string' ? description : '';
  if (!name) return '';
  return about ? `${name} — ${about}` : name;
}
