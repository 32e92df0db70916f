// File names of the exports.
const UNSAFE_RUN = /[\\/:*?"<>|]+/g;

/** Each run of \ / : * ? " < > | becomes "-", each run of white space one blank; trimmed. */
export function sanitizeFileName(text: string): string {
  return text.replace(UNSAFE_RUN, '-').replace(/\s+/g, ' ').trim();
}

/**
 * "<title>.<extension>". A title with nothing but unsafe characters or blanks
 * would give "-.pdf" or a hidden ".pdf"; it is named "Untitled" instead.
 */
export function exportFileName(title: string, extension: string, suffix = ''): string {
  const safe = sanitizeFileName(title);
  const base = /[^\s-]/.test(safe) ? safe : 'Untitled';
  return `${base}${suffix}.${extension}`;
}

/** quillstead_export_<UTC year-month-day>.json */
export function dataExportFileName(now: Date): string {
  return `quillstead_export_${now.toISOString().slice(0, 10)}.json`;
}
