// Tags and name variants are edited as one comma-separated text.

/** Splits at commas, trims each piece and drops the empty ones. */
export function parseList(text: string): string[] {
  return text
    .split(',')
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '');
}

export function joinList(items: readonly string[] | null | undefined): string {
  return (items ?? []).join(', ');
}
