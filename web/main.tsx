import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { FirstPage } from './shell/FirstPage';

// Marks when the first page script ran, for the start-up benchmark.
performance.mark('qs:first-script');

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <FirstPage />
  </StrictMode>,
);
