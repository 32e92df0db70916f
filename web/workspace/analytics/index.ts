// The analytics page, and the readability figures the phone screen shares.
export { Analytics, Analytics as default } from './Analytics';
export { readabilityOf, meanReadability, easeLabel } from './model/readability';
export type { ReadabilityResult } from './model/readability';
export { scenePlainText } from './model/plainText';
export { buildReport, REPORT_FILE_NAME } from './model/report';
